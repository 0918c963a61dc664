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

// The clock of a build that has none: every timestamp reads 1970-01-01 00:00:00.000.
class EpochClock final : public WallClock {
public:
    WallTime now() const override { return WallTime{}; }
};

}  // namespace tolmo
