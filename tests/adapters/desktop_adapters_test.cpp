#include <gtest/gtest.h>

#include <cstdlib>

#include "adapters/desktop_adapters.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

TEST(DesktopAdapters, ReadsTheNamedOrTheDefaultSettingsFileAndRefusesADamagedOne) {
    test::TempDir dir;
    ManualClock clock;
    Scheduler scheduler(clock);
    const std::string config = dir.str() + "/config";
    test::writeFile(config + "/TOLMO/process/settings.json", R"({"reviewLink":"https://dev.test"})");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    DesktopOptions options;
    options.dataDir = dir.str() + "/data/nested";
    options.logToStderr = false;
    auto byDefault = DesktopAdapters::create(options, scheduler);
    ASSERT_TRUE(byDefault.ok()) << byDefault.error();
    EXPECT_EQ((*byDefault)->ports().settings.get("reviewLink"), "https://dev.test");
    EXPECT_TRUE(test::TempDir::exists(options.dataDir));
    byDefault = fail("released");

    test::writeFile(dir.path() / "named.json", R"({"reviewLink":"https://named.test"})");
    options.settingsPath = (dir.path() / "named.json").string();
    auto named = DesktopAdapters::create(options, scheduler);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ((*named)->ports().settings.get("reviewLink"), "https://named.test");
    named = fail("released");

    test::writeFile(dir.path() / "named.json", R"({"reviewLink":)");
    auto damaged = DesktopAdapters::create(options, scheduler);
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().find("named.json"), std::string::npos);
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tolmo
