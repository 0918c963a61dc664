/*
 * Runs one capture at a time, from the request to the answer. capture() stores a promise, shoot()
 * or pick() leads to review(), which holds the file's path, and use() answers with it; cancel()
 * and fail() answer without a file. Three fields carry the state: promise_ means pending,
 * reviewPath_ means reviewing, and recording_ means that a recorder stop should lead to a review.
 * Answers go through finish(), which clears the state before posting the result to the scheduler;
 * only an abandoned capture ends without one.
 */
#include "app/qt_camera_service.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageCapture>
#include <QJSEngine>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QStandardPaths>
#include <utility>

#include "core/runtime/scheduler.h"

namespace tolmo::app {

namespace {

// Not owned: the destructor clears it, so QML cannot be handed a destroyed service.
QtCameraService* g_instance = nullptr;

// What the first bytes of a picked file must be: a JPEG for a photo, an MP4 (ISO media) for a video.
bool looksLike(const QString& path, CaptureKind kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // An MP4 file starts with a four-byte box size followed by the type "ftyp", hence the look at
    // bytes 4 to 7. A file too short for its signature is refused.
    const QByteArray head = file.read(12);
    if (kind == CaptureKind::Photo) return head.startsWith("\xFF\xD8\xFF");
    return head.size() >= 8 && head.mid(4, 4) == "ftyp";
}

}  // namespace

QtCameraService::QtCameraService(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler), reader_(scheduler) {
    // The hook captures this, so the destructor has to remove it.
    frameHook_ = scheduler_.addFrameHook([this] { dropAbandoned(); });
}

QtCameraService::~QtCameraService() {
    scheduler_.removeFrameHook(frameHook_);
    if (g_instance == this) g_instance = nullptr;
}

void QtCameraService::setInstance(QtCameraService* service) {
    g_instance = service;
}

QtCameraService* QtCameraService::create(QQmlEngine*, QJSEngine*) {
    if (!g_instance) {
        qWarning("CameraService: no camera service was set up before QML was loaded");
        return nullptr;
    }
    // Without this the QML engine would take ownership of the singleton and delete it, though C++
    // code made it.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

// Const because hasCamera() calls it; the connection needs a non-const receiver, hence the cast.
// The object is kept so that its change signal goes on arriving.
void QtCameraService::watchDevices() const {
    if (devices_) return;
    devices_ = std::make_unique<QMediaDevices>();
    connect(devices_.get(), &QMediaDevices::videoInputsChanged, const_cast<QtCameraService*>(this),
            &QtCameraService::hasCameraChanged);
}

bool QtCameraService::hasCamera() const {
    watchDevices();
    return !QMediaDevices::videoInputs().isEmpty();
}

QUrl QtCameraService::preview() const {
    return reviewPath_.isEmpty() ? QUrl() : QUrl::fromLocalFile(reviewPath_);
}

QString QtCameraService::previewName() const {
    return QFileInfo(reviewPath_).fileName();
}

QStringList QtCameraService::nameFilters() const {
    if (video()) return {QStringLiteral("*.mp4"), QStringLiteral("*.m4v")};
    return {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};
}

// A folder set by setPickFolder() wins. Otherwise the user's videos or pictures folder is used, or
// the home folder when that one does not exist.
QUrl QtCameraService::pickFolder() const {
    if (!pickFolder_.isEmpty()) return QUrl::fromLocalFile(pickFolder_);
    const auto where = video() ? QStandardPaths::MoviesLocation : QStandardPaths::PicturesLocation;
    const QString folder = QStandardPaths::writableLocation(where);
    return QUrl::fromLocalFile(QFileInfo(folder).isDir() ? folder : QDir::homePath());
}

AsyncResult<CaptureResult> QtCameraService::capture(CaptureKind kind) {
    // Has to run before kind_ is overwritten, since finish() puts kind_ into the older capture's
    // answer.
    if (promise_) fail(QStringLiteral("a newer capture was asked for"));
    auto [promise, result] = makeAsync<CaptureResult>();
    promise_ = std::move(promise);
    kind_ = kind;
    reviewPath_.clear();
    recording_ = false;
    // Without a camera the capture is still pending, and pick() can complete it.
    if (hasCamera()) {
        ensureCamera();
        camera_->start();
    }
    emit stateChanged();
    return std::move(result);
}

// Builds the whole capture chain once and reuses it for later captures. Both capture() and
// attachViewfinder() call it, so either may come first; session_ tells whether it was done.
void QtCameraService::ensureCamera() {
    if (session_) return;
    session_ = std::make_unique<QMediaCaptureSession>();
    camera_ = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    imageCapture_ = std::make_unique<QImageCapture>();
    recorder_ = std::make_unique<QMediaRecorder>();
    session_->setCamera(camera_.get());
    session_->setImageCapture(imageCapture_.get());
    session_->setRecorder(recorder_.get());
    if (!QMediaDevices::audioInputs().isEmpty()) {
        audioInput_ = std::make_unique<QAudioInput>();
        session_->setAudioInput(audioInput_.get());
    }
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    recorder_->setMediaFormat(format);

    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& message) { fail(QStringLiteral("camera: ") + message); });
    connect(imageCapture_.get(), &QImageCapture::imageSaved, this,
            [this](int, const QString& fileName) { review(fileName); });
    connect(imageCapture_.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& message) { fail(QStringLiteral("photo: ") + message); });
    // Only a stop with recording_ still set leads to a review. shoot() leaves the flag set when it
    // stops the recorder, while stopCamera() and the error handler clear it, so a recording that
    // was given up is not shown.
    connect(recorder_.get(), &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState s) {
        if (s != QMediaRecorder::StoppedState || !recording_) return;
        recording_ = false;
        review(recorder_->actualLocation().toLocalFile());
    });
    connect(recorder_.get(), &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString& message) {
                recording_ = false;
                fail(QStringLiteral("video: ") + message);
            });
}

void QtCameraService::stopCamera() {
    if (recorder_ && recording_) {
        // Cleared before stop(), because the state change that follows would otherwise send the
        // unfinished recording to review.
        recording_ = false;
        recorder_->stop();
    }
    if (camera_) camera_->stop();
}

void QtCameraService::attachViewfinder(QObject* videoOutput) {
    if (!hasCamera()) return;
    ensureCamera();
    session_->setVideoOutput(videoOutput);
}

// Builds a name from the kind and the current time down to milliseconds, so that successive
// captures get different files, and creates the folder if needed.
QString QtCameraService::newCapturePath(const char* extension) const {
    // The service's own files stay where it wrote them; the module keeps a copy.
    const QDir dir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/captures"));
    dir.mkpath(QStringLiteral("."));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return dir.absoluteFilePath((video() ? QStringLiteral("video-") : QStringLiteral("photo-")) + stamp +
                                QString::fromLatin1(extension));
}

void QtCameraService::shoot() {
    if (!pending() || reviewing() || !camera_) return;
    if (!video()) {
        // A tap while the camera is not ready is ignored. No state changes here: imageSaved calls
        // review() once the file is written.
        if (imageCapture_->isReadyForCapture()) imageCapture_->captureToFile(newCapturePath(".jpg"));
        return;
    }
    if (!recording_) {
        recorder_->setOutputLocation(QUrl::fromLocalFile(newCapturePath(".mp4")));
        // Set before record(), so that an error raised during that call can clear it and is not
        // overwritten afterwards.
        recording_ = true;
        recorder_->record();
    } else {
        recorder_->stop();  // the file is reviewed once the recorder has stopped
    }
    emit stateChanged();
}

// A wrong file does not let the technician choose again: fail() ends the capture and the caller
// gets the message.
void QtCameraService::pick(const QUrl& file) {
    if (!pending()) return;
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    if (path.isEmpty()) {
        fail(QStringLiteral("the picked file is not on this device"));
        return;
    }
    if (!looksLike(path, kind_)) {
        fail(video() ? QStringLiteral("the picked file is not an MP4 video")
                     : QStringLiteral("the picked file is not a JPEG image"));
        return;
    }
    review(path);
}

// Photo, video and picked file all meet here. The camera is left running, so retake() only has to
// forget the path. A file that arrives after the capture has ended is ignored.
void QtCameraService::review(const QString& path) {
    if (!pending()) return;
    if (path.isEmpty()) {
        fail(QStringLiteral("the capture gave no file"));
        return;
    }
    reviewPath_ = path;
    emit stateChanged();
}

void QtCameraService::retake() {
    if (!reviewing()) return;
    reviewPath_.clear();
    emit stateChanged();
}

void QtCameraService::use() {
    if (!pending() || !reviewing()) return;
    CaptureResult result;
    result.success = true;
    result.kind = kind_;
    result.path = reviewPath_.toStdString();
    finish(std::move(result));
}

// Sets cancelled, which fail() does not, so the caller can tell a closed capture from a failed
// one.
void QtCameraService::cancel() {
    if (!pending()) return;
    CaptureResult result;
    result.cancelled = true;
    result.message = "cancelled by the technician";
    finish(std::move(result));
}

void QtCameraService::fail(const QString& message) {
    if (!pending()) return;
    CaptureResult result;
    result.message = message.toStdString();
    finish(std::move(result));
}

void QtCameraService::finish(CaptureResult result) {
    if (!promise_) return;
    // The promise is taken out first, so pending() is already false while the camera stops and the
    // signal goes out. An error raised by stopping then finds nothing to fail, and the capture is
    // answered once.
    AsyncPromise<CaptureResult> promise = std::move(*promise_);
    promise_.reset();
    result.kind = kind_;
    stopCamera();
    reviewPath_.clear();
    emit stateChanged();
    // Posted rather than set here, so the waiting code does not run inside a Qt signal or a call
    // from QML.
    scheduler_.post([promise, result]() mutable { promise.set(std::move(result)); });
}

// Runs from the frame hook and returns at once unless a pending promise has lost its receiver. It
// repeats the cleanup of finish() without posting a result.
void QtCameraService::dropAbandoned() {
    // The screen that asked is gone: close the capture without an answer.
    if (!promise_ || !promise_->abandoned()) return;
    promise_.reset();
    stopCamera();
    reviewPath_.clear();
    emit stateChanged();
}

}  // namespace tolmo::app
