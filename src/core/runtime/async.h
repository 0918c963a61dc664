#pragma once
// Single-shot asynchronous results. A port returns an AsyncResult that a routine co_awaits; the
// adapter keeps the matching AsyncPromise and sets it once, on the frame thread.
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include "core/runtime/scheduler.h"

namespace tolmo {

template <class T>
struct AsyncState {
    std::optional<T> value;
    std::coroutine_handle<> waiter;
    std::weak_ptr<void> alive;
    bool consumerGone = false;
};

template <class T>
class AsyncResult {
public:
    AsyncResult() = default;
    explicit AsyncResult(std::shared_ptr<AsyncState<T>> s) : s_(std::move(s)) {}
    AsyncResult(AsyncResult&& o) noexcept : s_(std::exchange(o.s_, {})) {}
    AsyncResult& operator=(AsyncResult&& o) noexcept {
        if (this != &o) {
            release();
            s_ = std::exchange(o.s_, {});
        }
        return *this;
    }
    AsyncResult(const AsyncResult&) = delete;
    AsyncResult& operator=(const AsyncResult&) = delete;
    ~AsyncResult() { release(); }

    bool ready() const { return s_ && s_->value.has_value(); }
    // The value, once ready (for callers that poll instead of awaiting).
    T& get() { return *s_->value; }

    bool await_ready() const noexcept { return ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        s_->waiter = h;
        s_->alive = h.promise().alive;
    }
    T await_resume() { return std::move(*s_->value); }

private:
    void release() {
        if (s_) s_->consumerGone = true;
        s_.reset();
    }
    std::shared_ptr<AsyncState<T>> s_;
};

template <class T>
class AsyncPromise {
public:
    AsyncPromise() = default;
    explicit AsyncPromise(std::shared_ptr<AsyncState<T>> s) : s_(std::move(s)) {}

    // Delivers the value; a waiting routine resumes within the current or the next tick.
    void set(T value) {
        if (!s_ || s_->value) return;
        s_->value = std::move(value);
        if (s_->waiter && !s_->consumerGone) {
            Scheduler::current().resumeSoon(std::exchange(s_->waiter, {}), s_->alive);
        }
    }
    bool isSet() const { return s_ && s_->value.has_value(); }
    // Nobody waits for the value any more (its routine or screen is gone): work may stop.
    bool abandoned() const { return !s_ || s_->consumerGone; }

private:
    std::shared_ptr<AsyncState<T>> s_;
};

template <class T>
std::pair<AsyncPromise<T>, AsyncResult<T>> makeAsync() {
    auto s = std::make_shared<AsyncState<T>>();
    return {AsyncPromise<T>(s), AsyncResult<T>(s)};
}

// An already-delivered result.
template <class T>
AsyncResult<T> readyAsync(T value) {
    auto s = std::make_shared<AsyncState<T>>();
    s->value = std::move(value);
    return AsyncResult<T>(s);
}

}  // namespace tolmo
