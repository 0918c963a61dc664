#pragma once
// The frame loop. Everything runs on the thread that owns the scheduler; tick() once per frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/runtime/clock.h"

namespace tolmo {

class Scheduler {
public:
    explicit Scheduler(Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the calling thread (the last one made there and still alive).
    static Scheduler& current();
    static bool hasCurrent();

    Seconds now() const { return clock_.now(); }
    std::uint64_t frame() const { return frame_; }

    // One frame: the inbox, the frame hooks, due waits, then resumptions made ready meanwhile.
    void tick();

    // The one thread-safe door: fn runs on the frame thread at the start of the next tick.
    void post(std::function<void()> fn);

    // Called once per frame, after the inbox (adapters poll their transfers here).
    int addFrameHook(std::function<void()> fn);
    void removeFrameHook(int id);

    // Used by awaiters. `alive` expires when the awaiting coroutine is destroyed.
    void resumeAt(Seconds due, std::coroutine_handle<> h, std::weak_ptr<void> alive);
    void resumeNextFrame(std::coroutine_handle<> h, std::weak_ptr<void> alive);
    void resumeSoon(std::coroutine_handle<> h, std::weak_ptr<void> alive);

    // Waits still registered (for tests and leak checks).
    std::size_t pendingWaits() const { return timed_.size(); }

private:
    struct Entry {
        std::coroutine_handle<> handle;
        std::weak_ptr<void> alive;
    };
    static void resume(Entry& e);

    Clock& clock_;
    Scheduler* previous_;
    std::uint64_t frame_ = 0;
    std::uint64_t seq_ = 0;
    std::map<std::pair<double, std::uint64_t>, Entry> timed_;
    std::vector<Entry> ready_;
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHook_ = 1;

    std::mutex inboxMutex_;
    std::vector<std::function<void()>> inbox_;
};

}  // namespace tolmo
