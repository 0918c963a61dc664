/*
 * Switches the process time zone through TZ and checks the UTC offset and the timestamp text built
 * from it. Each zone lives in its own scope, so the first is undone before the second is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "adapters/system_wall_clock.h"

namespace tolmo {
namespace {

// Sets TZ for the test and puts the old value back.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // The text is copied because setenv may invalidate the pointer from getenv. had_ tells an
        // unset variable from an empty one.
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (had_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST(SystemWallClock, OffsetFollowsTheLocalZoneWithSummerTime) {
    using namespace std::chrono;
    {
        // POSIX zone strings count hours west of UTC as positive, so BRT3 means UTC-3.
        const TimeZone brasilia("BRT3");
        EXPECT_EQ(SystemWallClock::utcOffsetAt(system_clock::now()), -hours{3});
        const WallTime t = SystemWallClock().now();
        EXPECT_EQ(t.utcOffset, -hours{3});
        EXPECT_TRUE(std::regex_match(timestampText(t), std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)")));
    }
    {
        // Central European time: +1 h in January, +2 h in July.
        const TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ(SystemWallClock::utcOffsetAt(sys_days{year{2026} / 1 / 15}), hours{1});
        EXPECT_EQ(SystemWallClock::utcOffsetAt(sys_days{year{2026} / 7 / 15}), hours{2});
        // 10:00 UTC plus the two summer hours must print as 12:00.
        const WallTime july{sys_days{year{2026} / 7 / 15} + hours{10},
                            SystemWallClock::utcOffsetAt(sys_days{year{2026} / 7 / 15})};
        EXPECT_EQ(timestampText(july), "2026-07-15 12:00:00.000");
    }
}

}  // namespace
}  // namespace tolmo
