#include "app/qt_video_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <utility>

#include "app/qt_video_backend.h"
#include "core/runtime/scheduler.h"

namespace tolmo::app {

namespace {

// Deletes a sink in its own thread's loop, or as that loop ends.
struct LaterDelete {
    void operator()(QVideoSink* sink) const { sink->deleteLater(); }
};

}  // namespace

// The pipeline renders into `decoded`, made on the backend's frame thread: Qt's GStreamer sink
// hands each frame to its sink's thread and waits for it there (up to 300 ms a frame, 1 s to
// start), so on the main thread a pipeline stalled whenever the main thread was busy, and a player
// torn down while playing waited those 300 ms for itself. The frames reach `sink` on the main
// thread from there. Declared in the order of their teardown, last first: the player refers to
// the sinks and the audio output, the thread outlives the sink it deletes.
struct QtVideoPlayer::Media {
    std::shared_ptr<FrameThread> thread;
    QVideoSink sink;
    std::unique_ptr<QVideoSink, LaterDelete> decoded;
    std::unique_ptr<QAudioOutput> audio;
    QMediaPlayer player;
};

QtVideoPlayer::QtVideoPlayer(QtVideoBackend* backend, Scheduler& scheduler, std::string key)
    : backend_(backend), scheduler_(scheduler), key_(std::move(key)) {
    if (!backend_ || !backend_->holding()) makeMedia();
}

void QtVideoPlayer::makeMedia() {
    if (media_) return;
    media_ = std::make_unique<Media>();
    QMediaPlayer& player = media_->player;
    QVideoSink& sink = media_->sink;
    if (backend_) {
        media_->thread = backend_->frameThread();
        // Made there: Qt's sink binds itself to the thread its QVideoSink was made on.
        QVideoSink* decoded = nullptr;
        QMetaObject::invokeMethod(
            media_->thread->context, [&decoded] { decoded = new QVideoSink; }, Qt::BlockingQueuedConnection);
        media_->decoded.reset(decoded);
        QObject::connect(decoded, &QVideoSink::videoFrameChanged, &sink,
                         [&sink](const QVideoFrame& frame) { sink.setVideoFrame(frame); });
        player.setVideoSink(decoded);
    } else {
        player.setVideoSink(&sink);
    }
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        media_->audio = std::make_unique<QAudioOutput>();
        player.setAudioOutput(media_->audio.get());
        media_->audio->setVolume(static_cast<float>(volume_));
        media_->audio->setMuted(mute_);
    }
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player, [this](QMediaPlayer::MediaStatus s) {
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
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &player, [this](const QVideoFrame& frame) {
        if (!frame.isValid()) return;
        post([this] {
            if (frame_) frame_();
        });
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &player,
                     [this](QMediaPlayer::Error, const QString& why) { reportError(why.toStdString()); });
    if (speed_ != 1) player.setPlaybackRate(speed_);
    if (QPointer<QVideoSink> target = std::exchange(target_, nullptr)) showIn(target);
    if (hasSource_) {
        const QString s = QString::fromStdString(source_);
        player.setSource(s.contains(QStringLiteral("://")) ? QUrl(s) : QUrl::fromLocalFile(s));
    }
    if (position_ > 0) player.setPosition(static_cast<qint64>(position_ * 1000.0));
    if (playing_) play();
}

QtVideoPlayer::~QtVideoPlayer() {
    if (media_) {
        // No stop() first: while the pipeline prerolls, a stop waits on the state change, up to
        // 1 s, for a frame the blocked frame thread cannot take. The player's own teardown drops
        // the pipeline to its null state.
        QObject::disconnect(&media_->player, nullptr, nullptr, nullptr);
        QObject::disconnect(&media_->sink, nullptr, nullptr, nullptr);
        media_.reset();
    }
    if (backend_) backend_->forget(key_);
}

QVideoSink* QtVideoPlayer::sink() {
    return media_ ? &media_->sink : nullptr;
}

void QtVideoPlayer::setSource(const std::string& fileOrUrl) {
    failed_ = false;
    source_ = fileOrUrl;
    position_ = 0;
    const QString s = QString::fromStdString(fileOrUrl);
    if (s.isEmpty()) {
        hasSource_ = false;
        if (media_) media_->player.setSource(QUrl());
        reportError("no video source");
        return;
    }
    const bool isUrl = s.contains(QStringLiteral("://"));
    if (!isUrl && !QFileInfo(s).isFile()) {
        hasSource_ = false;
        if (media_) media_->player.setSource(QUrl());
        reportError("no such video file: " + fileOrUrl);
        return;
    }
    hasSource_ = true;
    if (media_) media_->player.setSource(isUrl ? QUrl(s) : QUrl::fromLocalFile(s));
}

void QtVideoPlayer::play() {
    if (!hasSource_) return;
    playing_ = true;
    if (media_) media_->player.play();
}

void QtVideoPlayer::pause() {
    playing_ = false;
    if (media_) media_->player.pause();
}

bool QtVideoPlayer::isPlaying() const {
    return media_ ? media_->player.playbackState() == QMediaPlayer::PlayingState : false;
}

double QtVideoPlayer::time() const {
    return media_ ? static_cast<double>(media_->player.position()) / 1000.0 : position_;
}

double QtVideoPlayer::length() const {
    return media_ ? static_cast<double>(media_->player.duration()) / 1000.0 : 0;
}

void QtVideoPlayer::seek(double seconds) {
    position_ = seconds;
    if (media_) media_->player.setPosition(static_cast<qint64>(seconds * 1000.0));
}

int QtVideoPlayer::videoWidth() const {
    return media_ ? media_->sink.videoSize().width() : 0;
}

int QtVideoPlayer::videoHeight() const {
    return media_ ? media_->sink.videoSize().height() : 0;
}

void QtVideoPlayer::setSpeed(double speed) {
    speed_ = speed;
    // Asked for on every frame: only a change reaches the pipeline.
    if (media_ && media_->player.playbackRate() != speed) media_->player.setPlaybackRate(speed);
}

void QtVideoPlayer::setVolume(double volume) {
    volume_ = volume;
    if (media_ && media_->audio) media_->audio->setVolume(static_cast<float>(volume));
}

void QtVideoPlayer::setMute(bool mute) {
    mute_ = mute;
    if (media_ && media_->audio) media_->audio->setMuted(mute);
}

void QtVideoPlayer::showIn(QVideoSink* target) {
    if (target_ == target) return;
    if (!media_) {
        target_ = target;  // connected once the player is made
        return;
    }
    QVideoSink& own = media_->sink;
    if (target_) QObject::disconnect(&own, nullptr, target_.data(), nullptr);
    target_ = target;
    if (!target) return;
    // The target's own object is the context: the forwarding ends when the output goes away.
    QObject::connect(&own, &QVideoSink::videoFrameChanged, target,
                     [target](const QVideoFrame& frame) { target->setVideoFrame(frame); });
    if (own.videoFrame().isValid()) target->setVideoFrame(own.videoFrame());
}

void QtVideoPlayer::post(std::function<void()> fn) {
    scheduler_.post(life_.guard(std::move(fn)));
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
