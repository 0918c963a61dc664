#pragma once
// The wall clock: the local date and time, for timestamps written into records. Frames and waits
// use the steady clock of the scheduler instead.
#include "core/runtime/time_text.h"

namespace tolmo {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual WallTime now() const = 0;
};

// The time of `clock`, or the epoch in UTC when the build has none.
inline WallTime wallNow(const WallClock* clock) {
    return clock ? clock->now() : WallTime{};
}

}  // namespace tolmo
