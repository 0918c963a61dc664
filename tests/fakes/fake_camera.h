#pragma once
// Camera and screen capture without devices: requests are recorded; the test completes them.
#include <functional>
#include <string>
#include <vector>

#include "core/platform/camera.h"

namespace tolmo::test {

class FakeCamera : public Camera {
public:
    bool present = true;
    bool available() const override { return present; }
    void capture(CaptureKind kind, std::function<void(const CaptureResult&)> done) override;

    std::size_t pending() const { return requests_.size(); }
    // Completes the oldest request with a captured file, or with a failure.
    bool deliver(const std::string& path);
    bool failNext(const std::string& message);

private:
    struct Request {
        CaptureKind kind;
        std::function<void(const CaptureResult&)> done;
    };
    std::vector<Request> requests_;
};

class FakeScreenCapture : public ScreenCapture {
public:
    bool succeed = true;
    std::vector<std::string> paths;
    void captureTo(const std::string& path, std::function<void(bool ok)> done) override {
        paths.push_back(path);
        done(succeed);
    }
};

}  // namespace tolmo::test
