#pragma once
// The driver's camera service: no camera, so every capture is a picked file, the one the
// `evidence FILE` command gave. A capture asked for before any file was given waits for one, as
// the file picker would wait for the technician.
#include <deque>
#include <string>

#include "adapters/background_file_reader.h"
#include "core/platform/camera.h"

namespace tolmo {

class Scheduler;

class DriveCamera final : public Camera {
public:
    explicit DriveCamera(Scheduler& scheduler) : reader_(scheduler) {}

    bool available() const override { return false; }
    AsyncResult<CaptureResult> capture(CaptureKind kind) override;
    AsyncResult<Result<Bytes>> readMedia(const std::string& path) override { return reader_.read(path); }

    // The next capture takes this file (a relative path is taken from the working directory).
    void giveFile(const std::string& path);

private:
    void answer(AsyncPromise<CaptureResult>& promise, CaptureKind kind, const std::string& path);

    BackgroundFileReader reader_;
    std::deque<std::string> files_;
    struct Waiting {
        CaptureKind kind;
        AsyncPromise<CaptureResult> promise;
    };
    std::deque<Waiting> waiting_;
};

}  // namespace tolmo
