/*
 * Grabs the Qt Quick window, encodes it as JPEG and hands the bytes or a failure to an
 * asynchronous result. A capture takes two hops: a queued call on the window's thread does the
 * grab and the encoding, then a task in the scheduler's inbox settles the promise.
 */
#include "app/qt_screen_capture.h"

#include <QBuffer>
#include <QImage>
#include <utility>

#include "core/runtime/scheduler.h"

namespace tolmo::app {

Result<Bytes> QtScreenCapture::grabJpeg(QQuickWindow& window) {
    const QImage image = window.grabWindow();
    if (image.isNull()) return fail("the window could not be grabbed");
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the pixels are first reduced to plain RGB; 90 is the quality
    // on Qt's scale of 0 to 100.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 90))
        return fail("the window could not be encoded as JPEG");
    return Bytes(jpeg.constData(), static_cast<std::size_t>(jpeg.size()));
}

AsyncResult<Result<Bytes>> QtScreenCapture::captureScreen() {
    if (!window_) return readyAsync<Result<Bytes>>(fail("no window to capture"));
    auto [promise, result] = makeAsync<Result<Bytes>>();
    // Queued: the grab runs after the frame in progress has been synced and drawn.
    QMetaObject::invokeMethod(
        window_.data(),
        [window = window_, promise, &scheduler = scheduler_]() mutable {
            Result<Bytes> jpeg = window ? grabJpeg(*window) : Result<Bytes>(fail("the window is gone"));
            scheduler.post([promise, jpeg = std::move(jpeg)]() mutable { promise.set(std::move(jpeg)); });
        },
        Qt::QueuedConnection);
    return std::move(result);
}

}  // namespace tolmo::app
