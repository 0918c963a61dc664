#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <set>

#include "core/runtime/guid.h"
#include "core/runtime/language.h"
#include "core/runtime/time_text.h"

namespace tolmo {
namespace {

TEST(Guid, FormIsLowerCaseGroupedHexAndValuesDiffer) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string g = newGuid();
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        ASSERT_TRUE(isGuidText(g));
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
    for (const char* bad : {"", "0123456789abcdef0123456789abcdef0123", "ABCDEF01-2345-4678-9abc-def012345678",
                            "abcdef01-2345-4678-9abc-def01234567", "abcdef01_2345-4678-9abc-def012345678"})
        EXPECT_FALSE(isGuidText(bad)) << bad;
}

TEST(TimeText, LocalTimestampHasMillisecondsInLocalTime) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 23;
    tm.tm_hour = 7;
    tm.tm_min = 5;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    const auto t = std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(42);
    EXPECT_EQ(localTimestamp(t), "2026-12-23 07:05:09.042");
    EXPECT_TRUE(std::regex_match(localTimestampNow(), std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)")));
}

TEST(TimeText, DurationTextTable) {
    using namespace std::chrono;
    struct Case {
        nanoseconds d;
        const char* text;
    };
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

TEST(Language, OnlyExactCodesPickPortugueseOrSpanish) {
    EXPECT_EQ(languageOf(Text{"pt-BR"}), Language::Portuguese);
    EXPECT_EQ(languageOf(Text{"es-419"}), Language::Spanish);
    for (const Text& other : {Text{}, Text{""}, Text{"pt"}, Text{"es"}, Text{"PT-BR"}, Text{"en-US"}, Text{"es-ES"}})
        EXPECT_EQ(languageOf(other), Language::English);
    constexpr Texts3 t{"sim", "sí", "yes"};
    EXPECT_STREQ(t.in(Language::Spanish), "sí");
}

}  // namespace
}  // namespace tolmo
