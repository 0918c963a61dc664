#include "fakes/fake_camera.h"

namespace tolmo::test {

void FakeCamera::capture(CaptureKind kind, std::function<void(const CaptureResult&)> done) {
    requests_.push_back({kind, std::move(done)});
}

bool FakeCamera::deliver(const std::string& path) {
    if (requests_.empty()) return false;
    Request r = std::move(requests_.front());
    requests_.erase(requests_.begin());
    CaptureResult result;
    result.success = true;
    result.kind = r.kind;
    result.path = path;
    r.done(result);
    return true;
}

bool FakeCamera::failNext(const std::string& message) {
    if (requests_.empty()) return false;
    Request r = std::move(requests_.front());
    requests_.erase(requests_.begin());
    CaptureResult result;
    result.message = message;
    result.kind = r.kind;
    r.done(result);
    return true;
}

}  // namespace tolmo::test
