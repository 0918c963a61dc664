/*
 * Formats wall times, dates and durations as text, cutting times into fields by integer division.
 */
#include "core/runtime/time_text.h"

#include <cstdio>

namespace tolmo {

std::string timestampText(const WallTime& t) {
    using namespace std::chrono;
    // floor rounds down before 1970 too, unlike a cast: -1 ms falls in day -1 with 86399999 ms,
    // giving 23:59:59.999.
    const auto local = floor<milliseconds>(t.instant.time_since_epoch() + t.utcOffset);
    const auto day = floor<days>(local);
    const year_month_day date{sys_days{day}};
    const auto ms = (local - day).count();  // milliseconds into the day, never negative
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld.%03lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return buf;
}

// Works by position: "2024-03-09" gives "09/03/2024". Characters after the tenth are dropped, and
// a shorter text comes back unchanged.
std::string dayMonthYear(const std::string& d) {
    if (d.size() < 10) return d;
    return d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4);
}

// Subtracts the instants only, so differing UTC offsets do not matter; negative when to is earlier
// than from.
std::chrono::nanoseconds elapsed(const WallTime& from, const WallTime& to) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to.instant - from.instant);
}

// For 93784.5 s, ticks is 937845000000: fraction 5000000 and total 93784, which splits into 4 s, 3
// min, 2 h and 1 day, giving "1.02:03:04.5000000". Days and fraction are left out when zero.
std::string durationText(std::chrono::nanoseconds d) {
    const bool negative = d.count() < 0;
    // 100-ns ticks, magnitude only.
    unsigned long long ticks = static_cast<unsigned long long>(negative ? -(d.count() / 100) : d.count() / 100);
    const unsigned long long perSecond = 10000000ULL;
    const unsigned long long fraction = ticks % perSecond;
    unsigned long long total = ticks / perSecond;
    const unsigned long long s = total % 60;
    total /= 60;
    const unsigned long long m = total % 60;
    total /= 60;
    const unsigned long long h = total % 24;
    const unsigned long long days = total / 24;
    char buf[96];
    int n = 0;
    if (negative) n += std::snprintf(buf + n, sizeof buf - n, "-");
    if (days) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", days);
    n += std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu", h, m, s);
    if (fraction) std::snprintf(buf + n, sizeof buf - n, ".%07llu", fraction);
    return buf;
}

}  // namespace tolmo
