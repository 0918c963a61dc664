/*
 * Pairs the current instant with the local UTC offset worked out for that same instant.
 */
#include "adapters/system_wall_clock.h"

#include <ctime>

namespace tolmo {

std::chrono::seconds SystemWallClock::utcOffsetAt(std::chrono::system_clock::time_point instant) {
    const std::time_t t = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    // Seconds east of UTC: 3600 for UTC+1, negative west of Greenwich.
    return std::chrono::seconds{local.tm_gmtoff};
}

WallTime SystemWallClock::now() const {
    const auto instant = std::chrono::system_clock::now();
    return WallTime{instant, utcOffsetAt(instant)};
}

}  // namespace tolmo
