#include "core/runtime/time_text.h"

#include <cstdio>
#include <ctime>

namespace tolmo {

std::string localTimestamp(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch());
    auto secs = duration_cast<seconds>(ms);
    long long frac = (ms - secs).count();
    if (frac < 0) {  // before 1970: floor to the second below
        frac += 1000;
        secs -= seconds{1};
    }
    const std::time_t tt = static_cast<std::time_t>(secs.count());
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03lld", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, frac);
    return buf;
}

std::string localTimestampNow() { return localTimestamp(std::chrono::system_clock::now()); }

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
