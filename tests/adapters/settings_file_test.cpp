/*
 * Checks that a settings file loads into a lookup by name that gives texts: scalars come back as
 * text, a nested object reads as empty just like an absent name, and a bad or missing file gives a
 * failed result.
 */
#include <gtest/gtest.h>

#include "adapters/settings_file.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

TEST(SettingsFile, ReadsTextsAndScalarsAndRefusesWhatIsNotAnObject) {
    test::TempDir dir;
    const auto path = dir.path() / "settings.json";
    test::writeFile(path, R"({"reviewStatusUrl":"https://r.test/x","retries":3,"on":true,"nested":{"a":1}})");
    auto s = loadSettingsFile(path.string());
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s->get("reviewStatusUrl"), "https://r.test/x");
    EXPECT_EQ(s->get("retries"), "3");
    EXPECT_EQ(s->get("on"), "true");
    EXPECT_EQ(s->get("nested"), "");
    EXPECT_EQ(s->get("absent"), "");

    for (const std::string& bad : {std::string(), std::string("{\"a\":"), std::string("[1,2]"), std::string("\"text\""),
                                   std::string(200000, '[')}) {
        // The 200000 open brackets would overflow the stack of a parser that recurses per level
        // without a limit.
        test::writeFile(path, bad);
        auto r = loadSettingsFile(path.string());
        EXPECT_FALSE(r.ok()) << bad.substr(0, 20);
    }
    EXPECT_FALSE(loadSettingsFile((dir.path() / "missing.json").string()).ok());
}

}  // namespace
}  // namespace tolmo
