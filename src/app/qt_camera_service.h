#pragma once
// `CameraService` in QML: the camera capture service on Qt Multimedia. With a camera it shows a
// live view and takes a photo or records a video; without one it offers a file picker. Either way
// the technician sees what was taken or picked and uses it, takes it again, or closes the capture
// (a cancelled capture). The result reaches the core through the scheduler's inbox.
//
//   CameraService.pending            a capture waits for the technician (the capture panel shows)
//   CameraService.hasCamera          the device has a camera (else the file picker)
//   CameraService.attachViewfinder(videoOutput), shoot(), pick(url), retake(), use(), cancel()
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

#include "adapters/background_file_reader.h"
#include "core/platform/camera.h"

QT_BEGIN_NAMESPACE
class QAudioInput;
class QCamera;
class QImageCapture;
class QJSEngine;
class QMediaCaptureSession;
class QMediaRecorder;
class QQmlEngine;
QT_END_NAMESPACE

QT_BEGIN_NAMESPACE
class QMediaDevices;
QT_END_NAMESPACE

namespace tolmo {
class Scheduler;
}

namespace tolmo::app {

class QtCameraService final : public QObject, public Camera {
    Q_OBJECT
    QML_NAMED_ELEMENT(CameraService)
    QML_SINGLETON
    Q_PROPERTY(bool hasCamera READ hasCamera NOTIFY hasCameraChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY stateChanged)
    Q_PROPERTY(bool video READ video NOTIFY stateChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY stateChanged)
    Q_PROPERTY(bool reviewing READ reviewing NOTIFY stateChanged)
    Q_PROPERTY(QUrl preview READ preview NOTIFY stateChanged)
    Q_PROPERTY(QString previewName READ previewName NOTIFY stateChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY stateChanged)
    Q_PROPERTY(QUrl pickFolder READ pickFolder NOTIFY stateChanged)

public:
    explicit QtCameraService(Scheduler& scheduler, QObject* parent = nullptr);
    ~QtCameraService() override;

    // The instance QML gets as `CameraService`: set it before the first QML file is loaded.
    static void setInstance(QtCameraService* service);
    static QtCameraService* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // Camera port.
    bool available() const override { return hasCamera(); }
    AsyncResult<CaptureResult> capture(CaptureKind kind) override;
    AsyncResult<Result<Bytes>> readMedia(const std::string& path) override { return reader_.read(path); }

    bool hasCamera() const;
    bool pending() const { return promise_.has_value(); }
    bool video() const { return kind_ == CaptureKind::Video; }
    bool recording() const { return recording_; }
    bool reviewing() const { return !reviewPath_.isEmpty(); }
    QUrl preview() const;
    QString previewName() const;
    // File name patterns of what may be picked, and the folder the picker opens in.
    QStringList nameFilters() const;
    QUrl pickFolder() const;
    // The picker opens here instead of the user's pictures or videos folder.
    void setPickFolder(const QString& folder) {
        pickFolder_ = folder;
        emit stateChanged();
    }

    // The live camera view goes to this VideoOutput.
    Q_INVOKABLE void attachViewfinder(QObject* videoOutput);
    // Takes the photo, or starts and stops the recording.
    Q_INVOKABLE void shoot();
    // The file chosen in the picker: a JPEG image for a photo, an MP4 video for a video.
    Q_INVOKABLE void pick(const QUrl& file);
    // Back to the live view (or the picker) from what was taken.
    Q_INVOKABLE void retake();
    // Hands what was taken to the module.
    Q_INVOKABLE void use();
    Q_INVOKABLE void cancel();

signals:
    void hasCameraChanged();
    void stateChanged();

private:
    void ensureCamera();
    void stopCamera();
    QString newCapturePath(const char* extension) const;
    void review(const QString& path);
    void fail(const QString& message);
    void finish(CaptureResult result);
    void dropAbandoned();

    Scheduler& scheduler_;
    BackgroundFileReader reader_;
    int frameHook_ = 0;
    // Made on the first question about cameras: it loads the media back end.
    mutable std::unique_ptr<QMediaDevices> devices_;
    void watchDevices() const;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> imageCapture_;
    std::unique_ptr<QMediaRecorder> recorder_;
    std::unique_ptr<QAudioInput> audioInput_;

    std::optional<AsyncPromise<CaptureResult>> promise_;
    CaptureKind kind_ = CaptureKind::Photo;
    bool recording_ = false;
    QString reviewPath_;
    QString pickFolder_;
};

}  // namespace tolmo::app
