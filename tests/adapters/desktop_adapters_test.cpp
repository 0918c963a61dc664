/*
 * Checks which folders and files the desktop adapters use, and what becomes of files already there
 * when they start. The fixture points both XDG variables into a temporary folder and supplies a
 * scheduler on a manual clock; the table of places sets HOME as well. Tests lay out their files
 * before calling create, because reading settings, carrying files over and sweeping all depend on
 * what is on disk at that moment. A test that creates adapters twice on one data folder lets go of
 * the first set beforehand, since a folder that has another user is not swept.
 */
#include "adapters/desktop_adapters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "adapters/folder_upkeep.h"
#include "adapters/posix_files.h"
#include "core/records/record_files.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied at once, because a later setenv may invalidate the pointer that
    // getenv returned. A null value unsets the variable for the test, which is a different case
    // from setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty old_ means the variable did not exist, so it is unset again instead of being left
    // behind as an empty string.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Held as a pointer and not copied, so the name must outlive this object; the tests pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The desktop's folders all inside one temporary folder: data/, config/ and state/.
class DesktopAdaptersTest : public ::testing::Test {
protected:
    // Declared first because the paths and variables below are built from it. Members are
    // destroyed in reverse order, so the environment is restored while this folder object still
    // exists.
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path config = dir.path() / "config" / "TOLMO" / "process";
    const fs::path state = dir.path() / "state" / "TOLMO" / "process";
    // setenv copies the text, so the temporary path behind c_str() need only live until the
    // constructor has returned.
    ScopedEnv configHome{"XDG_CONFIG_HOME", (dir.path() / "config").c_str()};
    ScopedEnv stateHome{"XDG_STATE_HOME", (dir.path() / "state").c_str()};
    ManualClock clock;
    // Built from the clock, so it has to be declared after it.
    Scheduler scheduler{clock};

    // Builds adapters on the fixture's data folder and leaves the config and state folders to the
    // XDG variables. A failure is recorded with its text and gives null in place of the adapters.
    std::unique_ptr<DesktopAdapters> create() {
        DesktopOptions options;
        options.dataDir = data.string();
        options.logToStderr = false;
        auto made = DesktopAdapters::create(options, scheduler);
        EXPECT_TRUE(made.ok()) << made.error();
        return made.ok() ? std::move(*made) : nullptr;
    }
};

TEST_F(DesktopAdaptersTest, ReadsTheNamedOrTheDefaultSettingsFileAndRefusesADamagedOne) {
    test::writeFile(config / "settings.json", R"({"reviewLink":"https://dev.test"})");

    DesktopOptions options;
    // Nothing in the test makes this two-level folder, so finding it afterwards shows that create
    // makes the whole path.
    options.dataDir = (dir.path() / "data" / "nested").string();
    options.logToStderr = false;
    auto byDefault = DesktopAdapters::create(options, scheduler);
    ASSERT_TRUE(byDefault.ok()) << byDefault.error();
    EXPECT_EQ((*byDefault)->ports().settings.get("reviewLink"), "https://dev.test");
    EXPECT_TRUE(test::TempDir::exists(options.dataDir));
    // Overwriting the result drops the adapters it owned, so the next create does not meet a set
    // that still uses the same folders.
    byDefault = fail("released");

    test::writeFile(dir.path() / "named.json", R"({"reviewLink":"https://named.test"})");
    // The default settings.json with dev.test is still in place, so reading named.test shows that
    // a named path wins over it.
    options.settingsPath = (dir.path() / "named.json").string();
    auto named = DesktopAdapters::create(options, scheduler);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ((*named)->ports().settings.get("reviewLink"), "https://named.test");
    named = fail("released");

    // The JSON ends right after the colon and cannot be parsed. Create must fail instead of
    // falling back to defaults, and its error must name the file.
    test::writeFile(dir.path() / "named.json", R"({"reviewLink":)");
    auto damaged = DesktopAdapters::create(options, scheduler);
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().find("named.json"), std::string::npos);
}

TEST_F(DesktopAdaptersTest, PreferencesAndDiagnosticLogSurviveTheIntroGatesWipe) {
    auto adapters = create();
    ASSERT_TRUE(adapters);
    Ports& ports = adapters->ports();
    ports.preferences->setInt("videoVolume", 7);
    ports.log->log("before the wipe");
    ASSERT_TRUE(ports.files->writeAll(ambientPath(), "ambient").ok());

    // Wipes through the files port, which works on the data folder. Preferences and log come
    // through because they live in the config and state folders instead.
    ASSERT_TRUE(wipeRootFiles(*ports.files).ok());
    // Logged by the same adapters that were alive during the wipe, so it shows that their log file
    // goes on working.
    ports.log->log("after the wipe");

    EXPECT_FALSE(fs::exists(data / "ambient.kro"));
    EXPECT_FALSE(fs::exists(data / "preferences.json"));
    EXPECT_FALSE(fs::exists(data / "diagnostic.log"));
    const std::string log = test::readFile(state / "diagnostic.log");
    EXPECT_NE(log.find("before the wipe"), std::string::npos) << log;
    EXPECT_NE(log.find("after the wipe"), std::string::npos) << log;
    // The first set is gone before the second is made, so the 7 has to come from disk. The
    // fallback of 0 differs from it, so a lost preference would show.
    adapters.reset();
    adapters = create();
    EXPECT_EQ(adapters->ports().preferences->getInt("videoVolume", 0), 7);
    EXPECT_TRUE(fs::exists(config / "preferences.json"));
}

// One row of the table: what the two XDG variables hold, below a temporary home folder, and where
// config and state must then end up.
struct PlacesCase {
    const char* name;
    const char* xdgConfig;  // nullptr: unset
    const char* xdgState;
    const char* config;  // expected, below the home folder
    const char* state;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const PlacesCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopPlaces : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(DesktopPlaces, FollowTheXdgVariablesOrTheHomeFolder) {
    const PlacesCase& c = GetParam();
    test::TempDir home;
    const std::string h = home.str();
    ScopedEnv homeVar{"HOME", h.c_str()};
    // An empty row value must stay empty and not turn into the home folder itself. With home
    // /tmp/h, "/cfg" gives /tmp/h/cfg while "" gives "".
    const std::string xdgConfig = c.xdgConfig && *c.xdgConfig ? h + c.xdgConfig : std::string();
    const std::string xdgState = c.xdgState && *c.xdgState ? h + c.xdgState : std::string();
    // Null is passed on as null, so the variable is really unset; this keeps the Unset and Empty
    // rows apart, though both expect the same folders.
    ScopedEnv configVar{"XDG_CONFIG_HOME", c.xdgConfig ? xdgConfig.c_str() : nullptr};
    ScopedEnv stateVar{"XDG_STATE_HOME", c.xdgState ? xdgState.c_str() : nullptr};
    ManualClock clock;
    Scheduler scheduler{clock};
    DesktopOptions options;
    options.dataDir = h + "/data";
    options.logToStderr = false;

    auto adapters = DesktopAdapters::create(options, scheduler);
    ASSERT_TRUE(adapters.ok()) << adapters.error();
    EXPECT_EQ((*adapters)->configDir(), h + c.config);
    EXPECT_EQ((*adapters)->stateDir(), h + c.state);
    // The test logs nothing itself, so the file must come from create.
    EXPECT_TRUE(fs::exists(h + c.state + "/diagnostic.log"));
    // The mask leaves out the set-id and sticky bits and compares the nine access bits: exactly
    // 0700, nothing for group or others.
    EXPECT_EQ(fs::status(h + c.state).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The last argument turns the row's name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, DesktopPlaces,
    ::testing::Values(PlacesCase{"Xdg", "/cfg", "/st", "/cfg/TOLMO/process", "/st/TOLMO/process"},
                      PlacesCase{"Unset", nullptr, nullptr, "/.config/TOLMO/process", "/.local/state/TOLMO/process"},
                      PlacesCase{"Empty", "", "", "/.config/TOLMO/process", "/.local/state/TOLMO/process"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAdaptersTest, NamedFoldersWinOverTheXdgVariables) {
    DesktopOptions options;
    options.dataDir = data.string();
    options.configDir = (dir.path() / "c").string();
    // Joining an empty part adds a trailing slash, as in "/tmp/h/s/". The stateDir check below
    // expects it back without the slash.
    options.stateDir = (dir.path() / "s" / "").string();
    options.logToStderr = false;
    auto adapters = DesktopAdapters::create(options, scheduler);
    ASSERT_TRUE(adapters.ok());
    (*adapters)->ports().preferences->setString("language", "en");
    EXPECT_EQ((*adapters)->stateDir(), (dir.path() / "s").string());
    EXPECT_TRUE(fs::exists(dir.path() / "c" / "preferences.json"));
    EXPECT_TRUE(fs::exists(dir.path() / "s" / "diagnostic.log"));
    // The fixture's XDG folder must not even be created when another one is named.
    EXPECT_FALSE(fs::exists(config));
}

TEST_F(DesktopAdaptersTest, CarriesTheFilesOfEarlierBuildsOverOnce) {
    test::writeFile(data / "preferences.json", R"({"videoVolume":3})");
    test::writeFile(data / "diagnostic.log", "2026-01-01 00:00:00.000 an earlier line\n");
    auto adapters = create();
    adapters->ports().log->log("a new line");
    EXPECT_EQ(adapters->ports().preferences->getInt("videoVolume", 0), 3);
    EXPECT_FALSE(fs::exists(data / "preferences.json"));
    EXPECT_FALSE(fs::exists(data / "diagnostic.log"));
    const std::string log = test::readFile(state / "diagnostic.log");
    // rfind with position 0 can match only at the very start, so this checks that the carried text
    // still opens the log and new lines follow it.
    EXPECT_EQ(log.rfind("2026-01-01 00:00:00.000 an earlier line\n", 0), 0u) << log;
    // The move itself is logged, so the log has to be carried over without losing this line.
    EXPECT_NE(log.find("carried preferences.json over"), std::string::npos) << log;
    EXPECT_NE(log.find("a new line"), std::string::npos) << log;
    adapters.reset();

    // Once only: a file that appears in the data folder later is not taken over the new one.
    test::writeFile(data / "preferences.json", R"({"videoVolume":9})");
    adapters = create();
    EXPECT_EQ(adapters->ports().preferences->getInt("videoVolume", 0), 3);
    EXPECT_EQ(test::readFile(data / "preferences.json"), R"({"videoVolume":9})");
}

TEST_F(DesktopAdaptersTest, SweepsStaleTemporariesUnlessAnotherProcessUsesTheFolder) {
    const std::string temp = PosixFiles::kTempPrefix;
    test::writeFile(data / (temp + "ambient.kro-0123456789ab"), "half");
    test::writeFile(data / "logs" / (temp + "0badc0de.kro-0123456789ab"), "half");
    test::writeFile(data / "logs" / "0badc0de.kro", "whole");
    {
        // Stands in for a second process. After share() it goes on holding the folder, so the
        // adapters made below are not its sole user and must leave the temporaries alone.
        DataFolderLock other(data.string());
        other.share();
        auto adapters = create();
        EXPECT_TRUE(fs::exists(data / (temp + "ambient.kro-0123456789ab")));
        EXPECT_NE(test::readFile(state / "diagnostic.log").find("in use by another process"), std::string::npos);
    }
    // Both the other lock and the first adapters ended with the block, so this create is the sole
    // user and may sweep.
    auto adapters = create();
    EXPECT_FALSE(fs::exists(data / (temp + "ambient.kro-0123456789ab")));
    EXPECT_FALSE(fs::exists(data / "logs" / (temp + "0badc0de.kro-0123456789ab")));
    EXPECT_EQ(test::readFile(data / "logs" / "0badc0de.kro"), "whole");
    // Two counts the temporaries in the root and in logs; the finished 0badc0de.kro beside them is
    // not one.
    EXPECT_NE(test::readFile(state / "diagnostic.log").find("removed 2 stale temporary files"), std::string::npos);
}

// A run that ended before its step was recorded leaves captures that no record names: they go at
// start, under the same rule as the temporaries.
TEST_F(DesktopAdaptersTest, RemovesEvidenceNoRecordNamesUnlessAnotherProcessUsesTheFolder) {
    const std::string named = "0f6f2a34-1c55-4e0e-9b43-2d6c3b7e9a01";
    const std::string orphan = "7d1e9c20-5a4b-4c3d-8e2f-1b0a9c8d7e6f";
    {
        PosixFiles files(data.string());
        // The record names evidence by its id alone, while the file on disk carries an extension:
        // id 0f6f… stands for 0f6f….jpg.
        const std::string json = R"({"log_type":"step","logs_step":{"evidences":[{"id":")" + named + R"("}]}})";
        ASSERT_TRUE(writeRecordFile(files, logRecordPath("00000000-0000-4000-8000-000000000001"),
                                    LogSave{"log-1", 7, 9, json, "Normal"})
                        .ok());
    }
    test::writeFile(data / "evidences" / (named + ".jpg"), "photo");
    test::writeFile(data / "evidences" / (orphan + ".mp4"), std::string(100000, 'v'));
    {
        DataFolderLock other(data.string());
        other.share();
        auto adapters = create();
        EXPECT_TRUE(fs::exists(data / "evidences" / (orphan + ".mp4")));
    }
    auto adapters = create();
    // A capture of this run that no record names yet stays, and a listing of the folder comes
    // only after the sweep.
    const std::string captured = "5b4c3d2e-1f00-4a1b-8c2d-3e4f5a6b7c8d";
    ASSERT_TRUE(adapters->ports().files->writeAll("/evidences/" + captured + ".jpg", "new photo").ok());
    AsyncResult<DirListing> listing = adapters->ports().files->listSoon("/evidences");
    // The limit runs on real time, because the scheduler's manual clock is not advanced here. Each
    // tick gives the scheduler a chance to deliver the listing, and the short sleep keeps the loop
    // from spinning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!listing.ready() && std::chrono::steady_clock::now() < deadline) {
        scheduler.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(listing.ready());
    // The orphan is missing from the listing itself and not just from the disk later, which shows
    // the order of sweep and listing.
    EXPECT_EQ(listing.get().files, (std::vector<std::string>{named + ".jpg", captured + ".jpg"}));
    EXPECT_FALSE(fs::exists(data / "evidences" / (orphan + ".mp4")));
    EXPECT_EQ(test::readFile(data / "evidences" / (named + ".jpg")), "photo");
    EXPECT_NE(test::readFile(state / "diagnostic.log").find("removed 1 evidence files named by no record"),
              std::string::npos);
}

}  // namespace
}  // namespace tolmo
