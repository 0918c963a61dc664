#pragma once
#include <functional>
#include <string>

namespace tolmo {

enum class CaptureKind { Photo, Video };

struct CaptureResult {
    bool success = false;
    std::string message;  // why it failed
    CaptureKind kind = CaptureKind::Photo;
    std::string path;     // absolute path of the captured file
};

class Camera {
public:
    virtual ~Camera() = default;
    virtual bool available() const = 0;
    virtual void capture(CaptureKind kind, std::function<void(const CaptureResult&)> done) = 0;
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Saves the current screen as an image file at an absolute path.
    virtual void captureTo(const std::string& path, std::function<void(bool ok)> done) = 0;
};

}  // namespace tolmo
