/*
 * Runs posted functions, hooks and routines on one thread, a frame at a time. Awaiters leave
 * coroutine handles in timed_ or ready_, and tick() resumes them. A thread-local pointer names the
 * current scheduler; construction saves the previous one and destruction puts it back.
 */
#include "core/runtime/scheduler.h"

#include <cassert>
#include <limits>

namespace tolmo {

namespace {
thread_local Scheduler* g_current = nullptr;
}

Scheduler::Scheduler(Clock& clock) : clock_(clock), previous_(g_current) {
    g_current = this;
}

Scheduler::~Scheduler() {
    if (g_current == this) g_current = previous_;
}

Scheduler& Scheduler::current() {
    assert(g_current != nullptr);
    return *g_current;
}

bool Scheduler::hasCurrent() {
    return g_current != nullptr;
}

void Scheduler::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(fn));
}

int Scheduler::addFrameHook(std::function<void()> fn) {
    int id = nextHook_++;
    hooks_.emplace_back(id, std::move(fn));
    return id;
}

void Scheduler::removeFrameHook(int id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if (it->first == id) {
            hooks_.erase(it);
            return;
        }
    }
}

void Scheduler::resumeAt(Seconds due, std::coroutine_handle<> h, std::weak_ptr<void> alive) {
    // Keyed by due time, then sequence number, so waits with equal times stay distinct and resume
    // in the order they were registered.
    timed_.emplace(std::make_pair(due.count(), seq_++), Entry{h, std::move(alive)});
}

void Scheduler::resumeNextFrame(std::coroutine_handle<> h, std::weak_ptr<void> alive) {
    // Minus infinity is before any clock reading, so the next tick takes it, ahead of the timed
    // waits.
    resumeAt(Seconds{-std::numeric_limits<double>::infinity()}, h, std::move(alive));
}

void Scheduler::resumeSoon(std::coroutine_handle<> h, std::weak_ptr<void> alive) {
    ready_.push_back(Entry{h, std::move(alive)});
}

void Scheduler::resume(Entry& e) {
    // A destroyed routine leaves an expired token: skip it.
    if (auto keep = e.alive.lock()) e.handle.resume();
}

void Scheduler::tick() {
    ++frame_;

    std::vector<std::function<void()>> inbox;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        inbox.swap(inbox_);
    }
    // Run without the lock, so a function may itself call post(); what it posts waits for the next
    // tick.
    for (auto& fn : inbox) fn();

    // Copy: a hook may remove itself or add another.
    auto hooks = hooks_;
    for (auto& [id, fn] : hooks) fn();

    // Only waits registered before this point are due in this frame.
    const double now = clock_.now().count();
    const std::uint64_t limit = seq_;
    // Gathered before the first is resumed: a routine looping on nextFrame() registers again as it
    // runs, and must not resume twice in one tick.
    std::vector<Entry> due;
    for (auto it = timed_.begin(); it != timed_.end() && it->first.first <= now;) {
        if (it->first.second < limit) {
            due.push_back(std::move(it->second));
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& e : due) resume(e);

    // Results delivered this frame; a resumed routine may make more ready.
    for (int guard = 0; !ready_.empty() && guard < 100000; ++guard) {
        std::vector<Entry> ready;
        // Swapped out because a resumption may append to ready_, which could invalidate this
        // loop's iterators.
        ready.swap(ready_);
        for (auto& e : ready) resume(e);
    }
}

}  // namespace tolmo
