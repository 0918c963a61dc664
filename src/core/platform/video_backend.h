#pragma once
// Video playback. The core drives a player; the shell draws its frames by the player's key.
#include <functional>
#include <memory>
#include <string>

namespace tolmo {

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // Names the player for the shell ("video:3"); a node showing it carries this key.
    virtual std::string key() const = 0;
    virtual void setSource(const std::string& fileOrUrl) = 0;
    virtual void prepare() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    virtual double time() const = 0;    // seconds
    virtual double length() const = 0;  // seconds, 0 while unknown
    virtual void seek(double seconds) = 0;
    virtual void setSpeed(double speed) = 0;
    virtual void setVolume(double volume) = 0;  // 0..1
    virtual void setMute(bool mute) = 0;
    // Pixel size of the decoded frames, 0 before the first one.
    virtual int videoWidth() const = 0;
    virtual int videoHeight() const = 0;
    // Events, delivered on the frame thread. onFrame hears of every decoded frame.
    virtual void onPrepared(std::function<void()> fn) = 0;
    virtual void onFrame(std::function<void()> fn) = 0;
    virtual void onEnded(std::function<void()> fn) = 0;
    virtual void onError(std::function<void(const std::string&)> fn) = 0;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual std::unique_ptr<VideoPlayer> createPlayer() = 0;
};

}  // namespace tolmo
