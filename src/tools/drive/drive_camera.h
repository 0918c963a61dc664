#pragma once
// The driver's camera service: no camera, so every capture is a picked file, the one the
// `evidence FILE` command gave. A capture asked for before any file was given waits for one, as
// the file picker would wait for the technician.
#include <deque>
#include <string>

#include "core/platform/camera.h"

namespace tolmo {

class DriveCamera final : public Camera {
public:
    bool available() const override { return false; }
    AsyncResult<CaptureResult> capture(CaptureKind kind) override;
    // Read at once: a scripted run on the virtual clock then sees the evidence stored by the next
    // frame, however fast its frames go.
    AsyncResult<Result<Bytes>> readMedia(const std::string& path) override;

    // The next capture takes this file (a relative path is taken from the working directory).
    void giveFile(const std::string& path);

private:
    void answer(AsyncPromise<CaptureResult>& promise, CaptureKind kind, const std::string& path);

    std::deque<std::string> files_;
    struct Waiting {
        CaptureKind kind;
        AsyncPromise<CaptureResult> promise;
    };
    std::deque<Waiting> waiting_;
};

}  // namespace tolmo
