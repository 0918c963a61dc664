/*
 * Sends requests straight to a transport built on demand, or queues each with a promise while
 * held. Release hands the queue to the transport, and a frame hook then passes each finished reply
 * to the promise its caller waits on.
 */
#include "adapters/deferred_http.h"

#include <utility>

#include "core/runtime/scheduler.h"

namespace tolmo {

DeferredHttp::DeferredHttp(Scheduler& scheduler, Make make) : scheduler_(scheduler), make_(std::move(make)) {}

DeferredHttp::~DeferredHttp() {
    // The hook captures this object, so it must be gone before the members are.
    if (hook_ >= 0) scheduler_.removeFrameHook(hook_);
    // The relayed replies go (their transfers are cancelled) before the transport.
    relayed_.clear();
}

Http& DeferredHttp::transport() {
    if (!made_) made_ = make_();
    return *made_;
}

AsyncResult<HttpReply> DeferredHttp::send(HttpRequest request, std::shared_ptr<HttpProgress> progress) {
    if (!held_) return transport().send(std::move(request), std::move(progress));
    auto [promise, result] = makeAsync<HttpReply>();
    waiting_.push_back(Waiting{std::move(request), std::move(progress), std::move(promise)});
    return std::move(result);
}

void DeferredHttp::release() {
    held_ = false;
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (Waiting& w : waiting) {
        if (w.promise.abandoned()) continue;
        relayed_.push_back(
            Relayed{transport().send(std::move(w.request), std::move(w.progress)), std::move(w.promise)});
    }
    // One hook serves later releases too; a second would overwrite the id the destructor needs.
    if (!relayed_.empty() && hook_ < 0) hook_ = scheduler_.addFrameHook([this] { relay(); });
}

void DeferredHttp::relay() {
    // Replies pass in order of completion: of A, B and C with only B ready, B goes and the loop
    // continues at C.
    for (auto it = relayed_.begin(); it != relayed_.end();) {
        if (it->promise.abandoned()) {
            it = relayed_.erase(it);  // its transfer is cancelled with its result
        } else if (it->reply.ready()) {
            it->promise.set(std::move(it->reply.get()));
            it = relayed_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tolmo
