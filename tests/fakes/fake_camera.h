#pragma once
// Camera and screen capture without devices: requests wait until the test completes them; the
// media the camera hands over are read from a map of files outside the data directory.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/camera.h"

namespace tolmo::test {

class FakeCamera : public Camera {
public:
    bool present = true;
    // Files the service may hand over, by absolute path; readMedia fails for any other path.
    std::map<std::string, Bytes> media;
    int reads = 0;

    bool available() const override { return present; }
    AsyncResult<CaptureResult> capture(CaptureKind kind) override;
    AsyncResult<Result<Bytes>> readMedia(const std::string& path) override;
    // The bytes of a file the service may hand over (for the fake data folder's copies).
    std::optional<Bytes> file(const std::string& path) const;

    std::size_t pending() const { return requests_.size(); }
    // Every request made, in order.
    const std::vector<CaptureKind>& requested() const { return requested_; }
    // Completes the oldest request with a captured file, a failure or a cancellation. False when
    // none waits.
    bool deliver(const std::string& path);
    bool failNext(const std::string& message);
    bool cancelNext();

private:
    struct Request {
        CaptureKind kind;
        AsyncPromise<CaptureResult> promise;
    };
    bool complete(CaptureResult result);
    std::vector<Request> requests_;
    std::vector<CaptureKind> requested_;
};

// Answers every request at once with these JPEG bytes, or with a failure.
class FakeScreenCapture : public ScreenCapture {
public:
    bool succeed = true;
    Bytes jpeg = "\xFF\xD8\xFF\xE0 screen \xFF\xD9";
    int captures = 0;
    AsyncResult<Result<Bytes>> captureScreen() override;
};

}  // namespace tolmo::test
