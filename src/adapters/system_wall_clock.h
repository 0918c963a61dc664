#pragma once
// The system's wall clock, with the local time zone's offset from UTC at each reading.
#include "core/platform/wall_clock.h"

namespace tolmo {

class SystemWallClock final : public WallClock {
public:
    WallTime now() const override;
    // The offset of the local time zone at `instant` (daylight saving time included).
    static std::chrono::seconds utcOffsetAt(std::chrono::system_clock::time_point instant);
};

}  // namespace tolmo
