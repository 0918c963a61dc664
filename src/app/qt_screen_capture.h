#pragma once
// The screen capture on Qt Quick: the window as drawn once the current frame is done, encoded as
// a JPEG image.
#include <QPointer>
#include <QQuickWindow>

#include "core/platform/camera.h"

namespace tolmo {
class Scheduler;
}

namespace tolmo::app {

class QtScreenCapture final : public ScreenCapture {
public:
    explicit QtScreenCapture(Scheduler& scheduler) : scheduler_(scheduler) {}
    // The window to grab; until it is set every capture fails.
    void setWindow(QQuickWindow* window) { window_ = window; }

    AsyncResult<Result<Bytes>> captureScreen() override;

    // The window's pixels as JPEG bytes.
    static Result<Bytes> grabJpeg(QQuickWindow& window);

private:
    Scheduler& scheduler_;
    QPointer<QQuickWindow> window_;
};

}  // namespace tolmo::app
