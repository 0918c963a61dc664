#pragma once
// The worker port on a thread of its own: jobs one after the other, in the order given, each
// one's `done` handed to the frame thread through the scheduler's inbox. Destroying it waits for
// the job in progress and drops the queued ones.
#include <functional>

#include "adapters/job_thread.h"
#include "core/platform/worker.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

class ThreadWorker : public Worker {
public:
    explicit ThreadWorker(Scheduler& scheduler);
    ~ThreadWorker() override;
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    void run(std::function<void()> job, std::function<void()> done) override;

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    Scheduler& scheduler_;
    JobThread<Job> thread_;
};

}  // namespace tolmo
