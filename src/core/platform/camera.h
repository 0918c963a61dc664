#pragma once
// The camera capture service and the screen capture. Both answer later, on the frame thread;
// dropping the result (its routine or screen is gone) abandons the request.
#include <string>

#include "core/platform/files.h"
#include "core/runtime/async.h"
#include "core/runtime/result.h"

namespace tolmo {

enum class CaptureKind { Photo, Video };

struct CaptureResult {
    bool success = false;
    bool cancelled = false;  // the technician closed the capture without taking anything
    std::string message;     // why it failed
    CaptureKind kind = CaptureKind::Photo;
    std::string path;  // absolute path of the captured file, outside the data directory
};

class Camera {
public:
    virtual ~Camera() = default;
    // Whether the device has a camera; without one the service offers to pick a file instead.
    virtual bool available() const = 0;
    virtual AsyncResult<CaptureResult> capture(CaptureKind kind) = 0;
    // The whole file at a path the service handed over, read off the frame thread (a video can
    // be large).
    virtual AsyncResult<Result<Bytes>> readMedia(const std::string& path) = 0;
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The window as a JPEG image, taken once the current frame has been drawn.
    virtual AsyncResult<Result<Bytes>> captureScreen() = 0;
};

}  // namespace tolmo
