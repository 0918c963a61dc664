/*
 * Runs each job on thread_ and posts its done to the scheduler only after the work has returned,
 * so done can use the work's results.
 */
#include "adapters/thread_worker.h"

#include <utility>

namespace tolmo {

ThreadWorker::ThreadWorker(Scheduler& scheduler)
    : scheduler_(scheduler), thread_([this](Job& job) {
          job.work();
          scheduler_.post(std::move(job.done));
      }) {}

ThreadWorker::~ThreadWorker() = default;

void ThreadWorker::run(std::function<void()> job, std::function<void()> done) {
    thread_.push(Job{std::move(job), std::move(done)});
}

}  // namespace tolmo
