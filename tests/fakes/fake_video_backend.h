#pragma once
// Video players without media. A player keeps what it was told; the test fires its events and
// moves its time. Players are keyed "video:1", "video:2", ... in order of creation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/video_backend.h"

namespace tolmo::test {

class FakeVideoPlayer : public VideoPlayer {
public:
    struct Registry;
    FakeVideoPlayer(std::string key, std::shared_ptr<Registry> registry);
    ~FakeVideoPlayer() override;

    std::string key() const override { return key_; }
    void setSource(const std::string& fileOrUrl) override { source = fileOrUrl; }
    void prepare() override { ++prepareCalls; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    bool isPlaying() const override { return playing; }
    double time() const override { return currentTime; }
    double length() const override { return totalLength; }
    void seek(double seconds) override;
    void setSpeed(double s) override { speed = s; }
    void setVolume(double v) override { volume = v; }
    void setMute(bool m) override { muted = m; }
    int videoWidth() const override { return frames > 0 ? width : 0; }
    int videoHeight() const override { return frames > 0 ? height : 0; }
    void onPrepared(std::function<void()> fn) override { prepared_ = std::move(fn); }
    void onFrame(std::function<void()> fn) override { frame_ = std::move(fn); }
    void onEnded(std::function<void()> fn) override { ended_ = std::move(fn); }
    void onError(std::function<void(const std::string&)> fn) override { error_ = std::move(fn); }

    // Events, as the shell would deliver them. Ending stops the player; preparing sets the length.
    void firePrepared(double lengthSeconds = 10.0);
    // One decoded frame; the length becomes known with the first.
    void fireFrame(double lengthSeconds = 10.0);
    void fireEnded();
    void fireError(const std::string& message);

    // What the code asked for, and the state the test sets.
    std::string source;
    int prepareCalls = 0;
    bool playing = false;
    double currentTime = 0.0;
    double totalLength = 0.0;
    double speed = 1.0;
    double volume = 1.0;
    bool muted = false;
    std::vector<double> seeks;
    int frames = 0;
    int width = 64;
    int height = 48;

private:
    std::string key_;
    std::shared_ptr<Registry> registry_;
    std::function<void()> prepared_;
    std::function<void()> frame_;
    std::function<void()> ended_;
    std::function<void(const std::string&)> error_;
};

class FakeVideoBackend : public VideoBackend {
public:
    FakeVideoBackend();
    std::unique_ptr<VideoPlayer> createPlayer() override;

    // Players still alive, in order of creation; null when there is none with that key.
    std::vector<FakeVideoPlayer*> players() const;
    FakeVideoPlayer* player(const std::string& key) const;
    FakeVideoPlayer* last() const;
    int created() const { return created_; }

private:
    std::shared_ptr<FakeVideoPlayer::Registry> registry_;
    int created_ = 0;
};

}  // namespace tolmo::test
