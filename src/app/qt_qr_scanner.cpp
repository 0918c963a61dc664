/*
 * Finds QR codes in camera frames and picked files and hands their text to the callback given to
 * start(). Both sources meet in decodeAndPost(), which decodes on a single worker thread and posts
 * the outcome through the scheduler to deliver(). Each outcome carries the generation it was begun
 * under, and start() and stop() both raise that number, so late results fall away. The flag busy_
 * is shared between the frame source and the worker and keeps camera frames from piling up.
 */
#include "app/qt_qr_scanner.h"

#include <QCamera>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJSEngine>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QVideoSink>
#include <cstring>
#include <optional>
#include <utility>

#include "adapters/zxing_qr.h"
#include "core/runtime/scheduler.h"

namespace tolmo::app {

namespace {

// Not owned: the destructor clears it if it still points to the object going away.
QtQrScanner* g_instance = nullptr;

// Pictures larger than this are refused rather than decoded.
constexpr qint64 kMaxPictureBytes = 32ll << 20;

GrayImage grayOf(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    GrayImage out{gray.width(), gray.height(), {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Copied row by row because QImage pads its lines to 4 bytes: a picture 5 pixels wide has
    // lines of 8 bytes, while GrayImage is packed.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width, gray.constScanLine(y),
                    static_cast<std::size_t>(out.width));
    return out;
}

// The picture of a file: PGM and PPM through our own reader, the rest through Qt's.
std::optional<GrayImage> readPicture(const QString& path) {
    QFile file(path);
    // The size is checked before reading, so an oversized file never fills memory; one of exactly
    // 32 MiB is still read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureBytes) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The leading bytes decide, not the file's extension.
    if (bytes.startsWith("P5") || bytes.startsWith("P6")) {
        Result<GrayImage> pnm = readPnm(bytes.toStdString());
        if (!pnm.ok()) return std::nullopt;
        return std::move(pnm).value();
    }
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull()) return std::nullopt;
    return grayOf(picture);
}

}  // namespace

QtQrScanner::QtQrScanner(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {
    // With one thread, a picked picture queues behind a frame already being decoded.
    worker_.setMaxThreadCount(1);
}

QtQrScanner::~QtQrScanner() {
    stopCamera();
    // A running decode still uses this object's members, so it has to end before they are
    // destroyed.
    worker_.waitForDone();
    if (g_instance == this) g_instance = nullptr;
}

void QtQrScanner::setInstance(QtQrScanner* scanner) {
    g_instance = scanner;
}

QtQrScanner* QtQrScanner::create(QQmlEngine*, QJSEngine*) {
    if (!g_instance) {
        qWarning("QrService: no QR scanner was set up before QML was loaded");
        return nullptr;
    }
    // Without this the QML engine would take ownership of the singleton and delete it.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

void QtQrScanner::watchDevices() const {
    if (devices_) return;
    devices_ = std::make_unique<QMediaDevices>();
    connect(devices_.get(), &QMediaDevices::videoInputsChanged, const_cast<QtQrScanner*>(this),
            &QtQrScanner::hasCameraChanged);
}

bool QtQrScanner::hasCamera() const {
    watchDevices();
    return !QMediaDevices::videoInputs().isEmpty();
}

QStringList QtQrScanner::nameFilters() const {
    return {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.pgm"),
            QStringLiteral("*.ppm")};
}

QUrl QtQrScanner::pickFolder() const {
    if (!pickFolder_.isEmpty()) return QUrl::fromLocalFile(pickFolder_);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QDir(pictures).exists() ? pictures : QDir::homePath());
}

void QtQrScanner::setPickFolder(const QString& folder) {
    pickFolder_ = folder;
    emit stateChanged();
}

void QtQrScanner::start(std::function<void(const std::string&)> found) {
    found_ = std::move(found);
    ++generation_;
    noCode_ = false;
    // Without a camera the scanner still counts as scanning, because found_ is set, and pick()
    // works.
    if (hasCamera()) startCamera();
    emit stateChanged();
}

void QtQrScanner::stop() {
    const bool was = scanning();
    found_ = nullptr;
    // A frame taken under generation 1 is dropped once this makes it 2, even if a new start()
    // follows and makes it 3.
    ++generation_;
    stopCamera();
    if (was) emit stateChanged();
}

void QtQrScanner::attachPreview(QObject* videoOutput) {
    preview_ = videoOutput;
    if (session_ && scanning()) followPreview();
}

void QtQrScanner::startCamera() {
    if (!session_) {
        session_ = std::make_unique<QMediaCaptureSession>();
        camera_ = std::make_unique<QCamera>();
        session_->setCamera(camera_.get());
    }
    // The output may have been attached before the session existed; attachPreview() then only
    // stored it.
    followPreview();
    camera_->start();
}

// The preview shows the camera, and its frames go to the decoder.
void QtQrScanner::followPreview() {
    // The old connection goes first: when the same output is attached again, each frame would
    // otherwise arrive twice.
    if (sink_) disconnect(sink_, &QVideoSink::videoFrameChanged, this, &QtQrScanner::frameArrived);
    session_->setVideoOutput(preview_);
    sink_ = session_->videoSink();
    if (sink_) connect(sink_, &QVideoSink::videoFrameChanged, this, &QtQrScanner::frameArrived, Qt::DirectConnection);
}

void QtQrScanner::stopCamera() {
    if (sink_) disconnect(sink_, &QVideoSink::videoFrameChanged, this, &QtQrScanner::frameArrived);
    sink_ = nullptr;
    if (camera_) camera_->stop();
}

// May run on the media thread: the frame is only handed on, and skipped while a decode runs.
void QtQrScanner::frameArrived(const QVideoFrame& frame) {
    // Validity is tested first, so an invalid frame does not claim busy_. The exchange tests and
    // claims in one step, and the worker frees the flag after decoding.
    if (!frame.isValid() || busy_.exchange(true)) return;
    const int generation = generation_.load();
    QVideoFrame copy = frame;
    decodeAndPost(
        [copy](bool& read) {
            const QImage picture = copy.toImage();
            read = !picture.isNull();
            if (!read) return std::string();
            return decodeQr(grayOf(picture)).value_or(std::string());
        },
        generation, false);
}

void QtQrScanner::pick(const QUrl& file) {
    // A file chosen after the scanner was stopped is ignored.
    if (!scanning()) return;
    busy_ = true;
    const QString path = file.toLocalFile();
    decodeAndPost(
        [path](bool& read) {
            const std::optional<GrayImage> picture = readPicture(path);
            read = picture.has_value();
            return picture ? decodeQr(*picture).value_or(std::string()) : std::string();
        },
        generation_.load(), true);
}

void QtQrScanner::decodeAndPost(std::function<std::string(bool&)> decode, int generation, bool picked) {
    // The life token is taken here, on the calling thread, and guards the posted call, which may
    // run much later than the decode.
    worker_.start([this, watch = life_.watch(), decode = std::move(decode), generation, picked] {
        bool read = false;
        const std::string text = decode(read);
        // Cleared before the result is delivered, so the next frame can be decoded while this text
        // waits in the inbox.
        busy_ = false;
        scheduler_.post(watch.guard(
            [this, text, read, generation, picked] { deliver(text, read && !text.empty(), generation, picked); }));
    });
}

void QtQrScanner::deliver(const std::string& text, bool found, int generation, bool picked) {
    if (generation != generation_ || !found_) return;
    if (!found) {
        // A camera frame without a code is the usual case; a picked picture without one is said.
        if (picked && !noCode_) {
            // Set for an unreadable file as well as for a picture without a code; it stays until
            // the next start().
            noCode_ = true;
            emit stateChanged();
        }
        return;
    }
    // One text per start: the module stops the scanner when it takes it.
    auto found_fn = found_;
    // Called through a copy, since a stop() from inside the callback clears found_ and would
    // destroy the function while it runs.
    found_fn(text);
}

}  // namespace tolmo::app
