#pragma once
#include <chrono>
#include <string>

namespace tolmo {

// Local time as "yyyy-MM-dd HH:mm:ss.fff".
std::string localTimestamp(std::chrono::system_clock::time_point t);
std::string localTimestampNow();

// A signed duration as "[-][d.]hh:mm:ss[.fffffff]" (days only when non-zero, the fraction in
// 100-nanosecond units only when non-zero).
std::string durationText(std::chrono::nanoseconds d);

}  // namespace tolmo
