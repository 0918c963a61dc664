#include "core/runtime/routine.h"

#include <algorithm>
#include <exception>

namespace tolmo {

namespace {

std::function<void(const std::string&)>& failureReport() {
    static std::function<void(const std::string&)> report;
    return report;
}

}  // namespace

void setRoutineFailureReport(std::function<void(const std::string&)> report) {
    failureReport() = std::move(report);
}

void Routine::promise_type::unhandled_exception() {
    // The core reports failures as values; an escaped exception ends only this routine.
    std::string what = "routine ended by unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = std::string("routine ended by exception: ") + e.what();
    } catch (...) {
    }
    if (failureReport()) failureReport()(what);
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
