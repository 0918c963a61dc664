#pragma once
// A wall clock that stands still until told: set() a local date and time, advance() it.
#include <chrono>

#include "core/platform/wall_clock.h"

namespace tolmo::test {

class FakeWallClock : public WallClock {
public:
    // The local time y-m-d h:mi:s.ms in a zone `utcOffset` away from UTC.
    void set(int y, unsigned m, unsigned d, int h, int mi, int s, int ms = 0,
             std::chrono::seconds utcOffset = std::chrono::seconds{0});
    void advance(std::chrono::milliseconds by) { now_.instant += by; }
    int readings() const { return readings_; }

    WallTime now() const override;

private:
    WallTime now_{};
    mutable int readings_ = 0;
};

}  // namespace tolmo::test
