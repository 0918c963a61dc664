#pragma once
// A scheduler on the real clock, for adapters whose work happens outside the process (sockets,
// child processes). Tests wait for a state, bounded by a deadline, never for a time.
#include <chrono>
#include <thread>

#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"

namespace tolmo::test {

struct SteadyFrames {
    SteadyClock clock;
    Scheduler scheduler{clock};

    // Ticks with short sleeps until `done()` holds; false when the deadline passes first.
    template <class Pred>
    bool runUntil(Pred done, double deadlineSeconds = 20.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scheduler.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) scheduler.tick();
    }
};

}  // namespace tolmo::test
