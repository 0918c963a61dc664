/*
 * Queues each capture request with its promise until the test answers the oldest one with a file,
 * a failure or a cancellation. Those three build a result and share complete(), which takes the
 * request off the queue. Media reads and screen captures are answered at once.
 */
#include "fakes/fake_camera.h"

#include <utility>

namespace tolmo::test {

AsyncResult<CaptureResult> FakeCamera::capture(CaptureKind kind) {
    // This history is kept when requests_ shrinks, so it also shows captures already answered.
    requested_.push_back(kind);
    auto [promise, result] = makeAsync<CaptureResult>();
    requests_.push_back({kind, std::move(promise)});
    return std::move(result);
}

AsyncResult<Result<Bytes>> FakeCamera::readMedia(const std::string& path) {
    // Failed reads count too, while file() looks in the same map without counting.
    ++reads;
    auto it = media.find(path);
    if (it == media.end()) return readyAsync<Result<Bytes>>(fail("No such file or directory"));
    return readyAsync<Result<Bytes>>(it->second);
}

std::optional<Bytes> FakeCamera::file(const std::string& path) const {
    const auto it = media.find(path);
    if (it == media.end()) return std::nullopt;
    return it->second;
}

bool FakeCamera::complete(CaptureResult result) {
    if (requests_.empty()) return false;
    // Taken off the queue before its promise is set, so pending() no longer counts it when the
    // result arrives.
    Request r = std::move(requests_.front());
    requests_.erase(requests_.begin());
    // The kind comes from the request, so callers of complete() need not fill it in.
    result.kind = r.kind;
    r.promise.set(std::move(result));
    return true;
}

bool FakeCamera::deliver(const std::string& path) {
    CaptureResult result;
    result.success = true;
    result.path = path;
    return complete(std::move(result));
}

bool FakeCamera::failNext(const std::string& message) {
    CaptureResult result;
    result.message = message;
    return complete(std::move(result));
}

bool FakeCamera::cancelNext() {
    CaptureResult result;
    result.cancelled = true;
    result.message = "cancelled";
    return complete(std::move(result));
}

AsyncResult<Result<Bytes>> FakeScreenCapture::captureScreen() {
    ++captures;
    if (!succeed) return readyAsync<Result<Bytes>>(fail("the window could not be grabbed"));
    return readyAsync<Result<Bytes>>(jpeg);
}

}  // namespace tolmo::test
