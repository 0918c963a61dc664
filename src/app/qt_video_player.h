#pragma once
// One video player on QMediaPlayer. Audio is attached only when the system has an audio output
// (without one, some media back ends fail). Events are posted to the frame loop and dropped once
// the player is gone.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QSize>
#include <QVideoSink>
#include <functional>
#include <memory>
#include <string>

#include "core/platform/video_backend.h"

namespace tolmo {
class Scheduler;
}

namespace tolmo::app {

class QtVideoBackend;

class QtVideoPlayer final : public VideoPlayer {
public:
    QtVideoPlayer(QtVideoBackend* backend, Scheduler& scheduler, std::string key);
    ~QtVideoPlayer() override;

    std::string key() const override { return key_; }
    void setSource(const std::string& fileOrUrl) override;
    void prepare() override {}
    void play() override;
    void pause() override { player_.pause(); }
    bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    double time() const override { return static_cast<double>(player_.position()) / 1000.0; }
    double length() const override { return static_cast<double>(player_.duration()) / 1000.0; }
    void seek(double seconds) override { player_.setPosition(static_cast<qint64>(seconds * 1000.0)); }
    void setSpeed(double speed) override;
    void setVolume(double volume) override;
    void setMute(bool mute) override;
    int videoWidth() const override { return sink_.videoSize().width(); }
    int videoHeight() const override { return sink_.videoSize().height(); }
    void onPrepared(std::function<void()> fn) override { prepared_ = std::move(fn); }
    void onFrame(std::function<void()> fn) override { frame_ = std::move(fn); }
    void onEnded(std::function<void()> fn) override { ended_ = std::move(fn); }
    void onError(std::function<void(const std::string&)> fn) override { error_ = std::move(fn); }

    QVideoSink* sink() { return &sink_; }
    void showIn(QVideoSink* target);
    void detachBackend() { backend_ = nullptr; }

private:
    void post(std::function<void()> fn);
    void reportError(const std::string& why);

    QtVideoBackend* backend_;
    Scheduler& scheduler_;
    const std::string key_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void()> prepared_;
    std::function<void()> frame_;
    std::function<void()> ended_;
    std::function<void(const std::string&)> error_;
    bool failed_ = false;  // one error report per source
    bool hasSource_ = false;

    // The player goes first: it refers to the sinks and the audio output.
    QVideoSink sink_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<QVideoSink> target_;
    QMediaPlayer player_;
};

}  // namespace tolmo::app
