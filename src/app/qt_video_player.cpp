/*
 * Runs one QMediaPlayer into its own sink, from which frames are forwarded to at most one target
 * sink. Signals become scheduler tasks that look up their callback only when they run, so a
 * callback set or replaced in the meantime is the one called. Volume and mute do nothing when no
 * audio output was attached.
 */
#include "app/qt_video_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>
#include <QVideoFrame>

#include "app/qt_video_backend.h"
#include "core/runtime/scheduler.h"

namespace tolmo::app {

QtVideoPlayer::QtVideoPlayer(QtVideoBackend* backend, Scheduler& scheduler, std::string key)
    : backend_(backend), scheduler_(scheduler), key_(std::move(key)) {
    player_.setVideoSink(&sink_);
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        audio_ = std::make_unique<QAudioOutput>();
        player_.setAudioOutput(audio_.get());
    }
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus s) {
        switch (s) {
            case QMediaPlayer::LoadedMedia:
                post([this] {
                    if (prepared_) prepared_();
                });
                break;
            case QMediaPlayer::EndOfMedia:
                post([this] {
                    if (ended_) ended_();
                });
                break;
            case QMediaPlayer::InvalidMedia:
                reportError("invalid media");
                break;
            default:
                break;
        }
    });
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &player_, [this](const QVideoFrame& frame) {
        // A frame that is not valid does not reach the onFrame callback, though the forwarding set
        // up in showIn still passes it on.
        if (!frame.isValid()) return;
        post([this] {
            if (frame_) frame_();
        });
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this](QMediaPlayer::Error, const QString& why) { reportError(why.toStdString()); });
}

QtVideoPlayer::~QtVideoPlayer() {
    player_.stop();
    if (backend_) backend_->forget(key_);
}

void QtVideoPlayer::setSource(const std::string& fileOrUrl) {
    // Cleared before the checks below, or their own reports would be swallowed after an earlier
    // failure.
    failed_ = false;
    const QString s = QString::fromStdString(fileOrUrl);
    if (s.isEmpty()) {
        hasSource_ = false;
        // Drops the previous media, so the old video does not stay loaded; with hasSource_ false,
        // play() does nothing.
        player_.setSource(QUrl());
        reportError("no video source");
        return;
    }
    // Text containing "://" is taken as a URL and is not checked here; anything else must be the
    // path of an existing file.
    const bool isUrl = s.contains(QStringLiteral("://"));
    if (!isUrl && !QFileInfo(s).isFile()) {
        hasSource_ = false;
        player_.setSource(QUrl());
        reportError("no such video file: " + fileOrUrl);
        return;
    }
    hasSource_ = true;
    player_.setSource(isUrl ? QUrl(s) : QUrl::fromLocalFile(s));
}

void QtVideoPlayer::play() {
    if (hasSource_) player_.play();
}

void QtVideoPlayer::setSpeed(double speed) {
    // Asked for on every frame: only a change reaches the pipeline.
    if (player_.playbackRate() != speed) player_.setPlaybackRate(speed);
}

void QtVideoPlayer::setVolume(double volume) {
    if (audio_) audio_->setVolume(static_cast<float>(volume));
}

void QtVideoPlayer::setMute(bool mute) {
    if (audio_) audio_->setMuted(mute);
}

void QtVideoPlayer::showIn(QVideoSink* target) {
    if (target_ == target) return;
    // The forwarding has the old target as its context, so this cuts that connection alone; the
    // onFrame one has the player as context and stays.
    if (target_) QObject::disconnect(&sink_, nullptr, target_.data(), nullptr);
    target_ = target;
    if (!target) return;
    // The target's own object is the context: the forwarding ends when the output goes away.
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, target,
                     [target](const QVideoFrame& frame) { target->setVideoFrame(frame); });
    // A paused player may send no further frame, so the current one is handed over at once.
    if (sink_.videoFrame().isValid()) target->setVideoFrame(sink_.videoFrame());
}

void QtVideoPlayer::post(std::function<void()> fn) {
    // The task holds a weak reference only: alive_ goes away with the player, and a task still
    // queued then skips fn, which captures the player's pointer.
    scheduler_.post([alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void QtVideoPlayer::reportError(const std::string& why) {
    // One bad file can raise both InvalidMedia and errorOccurred; the first report wins until the
    // next setSource.
    if (failed_) return;
    failed_ = true;
    post([this, why] {
        if (error_) error_(why);
    });
}

}  // namespace tolmo::app
