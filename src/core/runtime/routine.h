#pragma once
// Routine: the coroutine type of every resumable routine. It starts at once, runs to its first
// suspension and is owned by a RoutineScope (or by the routine that awaits it).
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

class Routine {
public:
    struct promise_type {
        // Expires with the frame; the scheduler skips waits of destroyed routines.
        std::shared_ptr<void> alive = std::make_shared<char>(0);
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    void reset() {
        if (h_) std::exchange(h_, {}).destroy();
    }

    // Awaiting a routine resumes the caller when it finishes.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(std::coroutine_handle<> caller) noexcept { h_.promise().continuation = caller; }
    void await_resume() const noexcept {}

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// Owns running routines; destroying the scope destroys every suspended routine it holds.
class RoutineScope {
public:
    RoutineScope() = default;
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;
    ~RoutineScope() { clear(); }

    void start(Routine r);
    void clear();
    // Routines still running.
    std::size_t running() const;

private:
    std::vector<Routine> routines_;
};

// Awaitables.
struct WaitAwaiter {
    Seconds delay;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& s = Scheduler::current();
        s.resumeAt(s.now() + delay, h, h.promise().alive);
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Scheduler::current().resumeNextFrame(h, h.promise().alive);
    }
    void await_resume() const noexcept {}
};

// Resumes at the first tick at or after now + delay.
inline WaitAwaiter wait(Seconds delay) {
    return WaitAwaiter{delay};
}
inline NextFrameAwaiter nextFrame() {
    return {};
}

// A repeating timer: fn runs every `period`, the first time one period after the start.
Routine every(Seconds period, std::function<void()> fn);

// Where a routine that an exception ends is reported (the App points it at the diagnostic log).
// Unset, nothing is reported; the routine ends either way.
void setRoutineFailureReport(std::function<void(const std::string&)> report);

}  // namespace tolmo
