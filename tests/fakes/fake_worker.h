#pragma once
// The worker port without a thread: a job and its `done` run at the next tick, or wait while
// held until release(). Counts the jobs it was given.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "core/platform/worker.h"

namespace tolmo::test {

class FakeWorker : public Worker {
public:
    FakeWorker() = default;
    FakeWorker(const FakeWorker&) = delete;
    FakeWorker& operator=(const FakeWorker&) = delete;

    void run(std::function<void()> job, std::function<void()> done) override;

    // While held, jobs wait; releasing runs them, and their `done` follows at the next tick.
    void hold(bool on) { held_ = on; }
    std::size_t waiting() const { return queue_->size(); }
    void releaseAll();
    std::size_t given() const { return given_; }

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    static void post(std::shared_ptr<std::deque<Job>> queue, Job job);

    bool held_ = false;
    std::size_t given_ = 0;
    std::shared_ptr<std::deque<Job>> queue_ = std::make_shared<std::deque<Job>>();
};

}  // namespace tolmo::test
