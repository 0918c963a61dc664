#include "fakes/fake_worker.h"

#include <utility>

#include "core/runtime/scheduler.h"

namespace tolmo::test {

void FakeWorker::run(std::function<void()> job, std::function<void()> done) {
    ++given_;
    Job j{std::move(job), std::move(done)};
    if (held_) {
        queue_->push_back(std::move(j));
        return;
    }
    post(queue_, std::move(j));
}

// The job at the next tick, its `done` at the one after, as a thread would hand it back.
void FakeWorker::post(std::shared_ptr<std::deque<Job>> queue, Job job) {
    auto shared = std::make_shared<Job>(std::move(job));
    std::weak_ptr<std::deque<Job>> alive = queue;
    Scheduler::current().post([alive, shared] {
        if (alive.expired()) return;
        shared->work();
        Scheduler::current().post(std::move(shared->done));
    });
}

void FakeWorker::releaseAll() {
    while (!queue_->empty()) {
        Job j = std::move(queue_->front());
        queue_->pop_front();
        j.work();
        Scheduler::current().post(std::move(j.done));
    }
}

}  // namespace tolmo::test
