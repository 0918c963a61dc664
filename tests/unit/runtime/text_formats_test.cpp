/*
 * Pins the exact text forms of identifiers, timestamps, durations and dates, and the choice of
 * language from a code. Most checks are tables of an input and its expected text, so a new edge
 * case is a new row. The time tests build their instants and offsets by hand, which makes them
 * independent of the machine's clock and time zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "core/runtime/guid.h"
#include "core/runtime/language.h"
#include "core/runtime/time_text.h"

namespace tolmo {
namespace {

TEST(Guid, FormIsLowerCaseGroupedHexAndValuesDiffer) {
    // The fixed 4 and the [89ab] digit are the version and variant marks of a random UUID.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string g = newGuid();
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        ASSERT_TRUE(isGuidText(g));
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // The rejected texts are an empty one, 36 characters without dashes, upper case, a last group
    // one digit short, and an underscore in place of a dash.
    for (const char* bad : {"", "0123456789abcdef0123456789abcdef0123", "ABCDEF01-2345-4678-9abc-def012345678",
                            "abcdef01-2345-4678-9abc-def01234567", "abcdef01_2345-4678-9abc-def012345678"})
        EXPECT_FALSE(isGuidText(bad)) << bad;
}

TEST(TimeText, TimestampIsLocalTimeWithMillisecondsTable) {
    using namespace std::chrono;
    // 2026-12-23 07:05:09.042 UTC
    const system_clock::time_point t =
        sys_days{year{2026} / 12 / 23} + hours{7} + minutes{5} + seconds{9} + milliseconds{42};
    struct Case {
        system_clock::time_point instant;
        seconds offset;
        const char* text;
    };
    // The offset is added to the instant before the date is split: 07:05 less 8 hours is 23:05 on
    // the day before. Instants before 1970 round down, so one millisecond before the epoch is .999
    // of the previous second.
    const Case cases[] = {
        {t, seconds{0}, "2026-12-23 07:05:09.042"},
        {t, -hours{3}, "2026-12-23 04:05:09.042"},                       // Brasília
        {t, -hours{8}, "2026-12-22 23:05:09.042"},                       // across midnight backwards
        {t, hours{17}, "2026-12-24 00:05:09.042"},                       // and forwards
        {t + microseconds{999}, seconds{0}, "2026-12-23 07:05:09.042"},  // truncated, not rounded
        {sys_days{year{2028} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + milliseconds{999}, seconds{0},
         "2028-02-29 23:59:59.999"},
        {system_clock::time_point{}, seconds{0}, "1970-01-01 00:00:00.000"},
        {system_clock::time_point{} - milliseconds{1}, seconds{0}, "1969-12-31 23:59:59.999"},
        {sys_days{year{2027} / 1 / 1} + minutes{30}, -(hours{3} + minutes{30}), "2026-12-31 21:00:00.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(timestampText(WallTime{c.instant, c.offset}), c.text) << c.text;
    // The time between two moments ignores their offsets (a change to summer time in between).
    EXPECT_EQ(elapsed(WallTime{t, -hours{3}}, WallTime{t + seconds{65}, -hours{2}}), seconds{65});
}

TEST(TimeText, DurationTextTable) {
    using namespace std::chrono;
    struct Case {
        nanoseconds d;
        const char* text;
    };
    // Days appear, followed by a dot, only from 24 hours up: 25 h is 1 day and 01 hour. The
    // fraction counts 100-ns units in seven digits and is left out when zero, so 1500 ms ends in
    // .5000000. A minus sign stands before the whole text.
    const Case cases[] = {
        {nanoseconds{0}, "00:00:00"},
        {seconds{75}, "00:01:15"},
        {hours{25} + minutes{2} + seconds{3}, "1.01:02:03"},
        {milliseconds{1500}, "00:00:01.5000000"},
        {nanoseconds{100}, "00:00:00.0000001"},
        {nanoseconds{99}, "00:00:00"},  // below one 100-ns unit
        {-seconds{61}, "-00:01:01"},
        {-(hours{48} + milliseconds{1}), "-2.00:00:00.0010000"},
    };
    for (const auto& c : cases) EXPECT_EQ(durationText(c.d), c.text);
}

TEST(TimeText, DayMonthYearByPositionShortTextAsItIsTable) {
    struct Case {
        const char* platform;
        const char* shown;
    };
    // Ten characters are the least that is rearranged; the nine of "2026-02-3" come back
    // unchanged.
    const Case cases[] = {
        {"2026-02-01 10:11:12.000", "01/02/2026"},
        {"2023-05-17T10:20:30Z", "17/05/2023"},
        {"2026-02-03", "03/02/2026"},
        {"2026-02-3", "2026-02-3"},  // one short of a date: not cut into pieces
        {"", ""},
        {"2026/02/01", "01/02/2026"},  // positions only, separators not checked
    };
    for (const auto& c : cases) EXPECT_EQ(dayMonthYear(c.platform), c.shown) << c.platform;
}

TEST(Language, OnlyExactCodesPickPortugueseOrSpanish) {
    EXPECT_EQ(languageOf(Text{"pt-BR"}), Language::Portuguese);
    EXPECT_EQ(languageOf(Text{"es-419"}), Language::Spanish);
    // An unset text, an empty one, a bare language, another letter case and another region all
    // fall back to English.
    for (const Text& other : {Text{}, Text{""}, Text{"pt"}, Text{"es"}, Text{"PT-BR"}, Text{"en-US"}, Text{"es-ES"}})
        EXPECT_EQ(languageOf(other), Language::English);
    constexpr Texts3 t{"sim", "sí", "yes"};
    EXPECT_STREQ(t.in(Language::Spanish), "sí");
}

}  // namespace
}  // namespace tolmo
