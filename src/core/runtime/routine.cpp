#include "core/runtime/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace tolmo {

void Routine::promise_type::unhandled_exception() {
    // The core reports failures as values; an escaped exception ends only this routine.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "routine ended by exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "routine ended by unknown exception\n");
    }
}

void RoutineScope::start(Routine r) {
    std::erase_if(routines_, [](const Routine& x) { return x.done(); });
    if (!r.done()) routines_.push_back(std::move(r));
}

void RoutineScope::clear() {
    // Destroy outside the member: a destroyed frame may not touch the scope again.
    std::vector<Routine> doomed;
    doomed.swap(routines_);
    doomed.clear();
}

std::size_t RoutineScope::running() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Routine& x) { return !x.done(); }));
}

Routine every(Seconds period, std::function<void()> fn) {
    for (;;) {
        co_await wait(period);
        fn();
    }
}

}  // namespace tolmo
