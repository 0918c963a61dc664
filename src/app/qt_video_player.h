#pragma once
// One video player on QMediaPlayer. Audio is attached only when the system has an audio output
// (without one, some media back ends fail). Events are posted to the frame loop and dropped once
// the player is gone. While its backend holds players back (the start's first frame), the
// QMediaPlayer is not made yet: what the core asks for is kept and applied once it is.
#include <QPointer>
#include <QVideoSink>
#include <functional>
#include <memory>
#include <string>

#include "core/platform/video_backend.h"
#include "core/runtime/life_token.h"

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
    void pause() override;
    bool isPlaying() const override;
    double time() const override;
    double length() const override;
    void seek(double seconds) override;
    void setSpeed(double speed) override;
    void setVolume(double volume) override;
    void setMute(bool mute) override;
    int videoWidth() const override;
    int videoHeight() const override;
    void onPrepared(std::function<void()> fn) override { prepared_ = std::move(fn); }
    void onFrame(std::function<void()> fn) override { frame_ = std::move(fn); }
    void onEnded(std::function<void()> fn) override { ended_ = std::move(fn); }
    void onError(std::function<void(const std::string&)> fn) override { error_ = std::move(fn); }

    // Makes the QMediaPlayer and applies what was asked for so far; once only.
    void makeMedia();
    // The player's own sink; null until its QMediaPlayer is made.
    QVideoSink* sink();
    void showIn(QVideoSink* target);
    void detachBackend() { backend_ = nullptr; }

private:
    void post(std::function<void()> fn);
    void reportError(const std::string& why);

    QtVideoBackend* backend_;
    Scheduler& scheduler_;
    const std::string key_;
    LifeToken life_;
    std::function<void()> prepared_;
    std::function<void()> frame_;
    std::function<void()> ended_;
    std::function<void(const std::string&)> error_;
    bool failed_ = false;  // one error report per source
    bool hasSource_ = false;

    struct Media;
    std::unique_ptr<Media> media_;
    QPointer<QVideoSink> target_;
    // Asked for before the QMediaPlayer was made.
    std::string source_;
    bool playing_ = false;
    double position_ = 0;
    double speed_ = 1;
    double volume_ = 1;
    bool mute_ = false;
};

}  // namespace tolmo::app
