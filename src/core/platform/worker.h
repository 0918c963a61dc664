#pragma once
// Work too long for a frame (the parse of a large reply), done away from the frame thread. The
// core hands a job over and awaits its result; it never sees the thread. A job owns what it was
// given and touches nothing else until it returns.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/runtime/async.h"

namespace tolmo {

class Worker {
public:
    virtual ~Worker() = default;
    // Runs `job` off the frame thread, then `done` on the frame thread at a tick. A job still
    // queued when the worker goes is dropped with its `done`.
    virtual void run(std::function<void()> job, std::function<void()> done) = 0;
};

// The value of `job()`, computed by `worker`; without a worker, at once on the calling thread.
template <class T, class Job>
AsyncResult<T> offFrame(Worker* worker, Job job) {
    if (!worker) return readyAsync<T>(job());
    auto [promise, result] = makeAsync<T>();
    auto slot = std::make_shared<std::optional<T>>();
    worker->run([slot, job = std::move(job)]() mutable { slot->emplace(job()); },
                [slot, promise = std::move(promise)]() mutable {
                    if (*slot) promise.set(std::move(**slot));
                });
    return std::move(result);
}

}  // namespace tolmo
