#pragma once
// `QrService` in QML: the QR decoder of the home screen's scanner. With a camera it shows the live
// preview and decodes its frames; without one the scanner panel offers a file picker and decodes
// the picked picture (PNG, JPEG, PGM or PPM). Decoding runs on a worker thread, one picture at a
// time (frames that arrive meanwhile are skipped); a text reaches the core through the scheduler's
// inbox, once per start.
//
//   QrService.scanning        the module has started the decoder (the scanner panel is open)
//   QrService.hasCamera       the device has a camera (else the file picker)
//   QrService.noCode          the last picked picture held no readable QR code
//   QrService.attachPreview(videoOutput), pick(url)
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVideoFrame>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/platform/qr.h"
#include "core/runtime/life_token.h"

QT_BEGIN_NAMESPACE
class QCamera;
class QJSEngine;
class QMediaCaptureSession;
class QQmlEngine;
class QVideoSink;
QT_END_NAMESPACE

QT_BEGIN_NAMESPACE
class QMediaDevices;
QT_END_NAMESPACE

namespace tolmo {
class Scheduler;
}

namespace tolmo::app {

class QtQrScanner final : public QObject, public QrScanner {
    Q_OBJECT
    QML_NAMED_ELEMENT(QrService)
    QML_SINGLETON
    Q_PROPERTY(bool scanning READ scanning NOTIFY stateChanged)
    Q_PROPERTY(bool hasCamera READ hasCamera NOTIFY hasCameraChanged)
    Q_PROPERTY(bool noCode READ noCode NOTIFY stateChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(QUrl pickFolder READ pickFolder NOTIFY stateChanged)

public:
    explicit QtQrScanner(Scheduler& scheduler, QObject* parent = nullptr);
    ~QtQrScanner() override;

    // The instance QML gets as `QrService`: set it before the first QML file is loaded.
    static void setInstance(QtQrScanner* scanner);
    static QtQrScanner* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // QR scanner port.
    bool available() const override { return true; }
    void start(std::function<void(const std::string&)> found) override;
    void stop() override;

    bool scanning() const { return static_cast<bool>(found_); }
    bool hasCamera() const;
    bool noCode() const { return noCode_; }
    QStringList nameFilters() const;
    QUrl pickFolder() const;
    // The picker opens here instead of the user's pictures folder.
    void setPickFolder(const QString& folder);

    // The live preview goes to this VideoOutput, and its frames to the decoder.
    Q_INVOKABLE void attachPreview(QObject* videoOutput);
    // Decodes the picture in this file while scanning.
    Q_INVOKABLE void pick(const QUrl& file);

signals:
    void hasCameraChanged();
    void stateChanged();

private:
    void startCamera();
    void stopCamera();
    void followPreview();
    void frameArrived(const QVideoFrame& frame);
    // On the worker; hands the outcome of this start's picture to the frame thread.
    void decodeAndPost(std::function<std::string(bool&)> decode, int generation, bool picked);
    void deliver(const std::string& text, bool found, int generation, bool picked);

    Scheduler& scheduler_;
    // Made on the first question about cameras: it loads the media back end.
    mutable std::unique_ptr<QMediaDevices> devices_;
    void watchDevices() const;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    QObject* preview_ = nullptr;
    QVideoSink* sink_ = nullptr;
    std::function<void(const std::string&)> found_;
    // Each start counts up; a result of an earlier start is dropped.
    std::atomic<int> generation_{0};
    bool noCode_ = false;
    QString pickFolder_;
    std::atomic<bool> busy_{false};
    QThreadPool worker_;
    // Results posted after this object is gone are dropped.
    LifeToken life_;
};

}  // namespace tolmo::app
