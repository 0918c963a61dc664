#pragma once
#include <chrono>
#include <string>

namespace tolmo {

// A moment of the wall clock: the instant, and the local time zone's offset from UTC at that
// instant. The wall-clock port gives it; formatting it needs no time-zone database.
struct WallTime {
    std::chrono::system_clock::time_point instant{};
    std::chrono::seconds utcOffset{0};
    bool operator==(const WallTime&) const = default;
};

// Local time as "yyyy-MM-dd HH:mm:ss.fff" (milliseconds truncated).
std::string timestampText(const WallTime& t);

// A platform date "yyyy-MM-dd..." as "dd/MM/yyyy", by fixed character positions; a text shorter than
// ten characters is shown as it is.
std::string dayMonthYear(const std::string& platformDate);

// `to` − `from`, in nanoseconds (offsets play no part).
std::chrono::nanoseconds elapsed(const WallTime& from, const WallTime& to);

// A signed duration as "[-][d.]hh:mm:ss[.fffffff]" (days only when non-zero, the fraction in
// 100-nanosecond units only when non-zero).
std::string durationText(std::chrono::nanoseconds d);

}  // namespace tolmo
