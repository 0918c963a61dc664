/*
 * Exercises JsonPreferences on a real file in a temporary folder that is new for each test. A test
 * either lets the setters create the file or plants exact bytes first, then judges the outcome
 * through the getters, through the bytes and names on disk, and often through a second object
 * built on the same path. That second object plays the restart: it shares no memory with the
 * first, so what it returns has come from the file.
 */
#include "adapters/json_preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;

class JsonPreferencesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir, so dir has to stay declared above it.
    std::string path = (dir.path() / "preferences.json").string();

    // Names come in the iterator's own order, unsorted, which is enough while the tests expect a
    // single name.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
        return names;
    }
};

TEST_F(JsonPreferencesTest, ValuesSurviveARestart) {
    {
        JsonPreferences prefs(path);
        EXPECT_TRUE(prefs.loadedClean());
        // No file exists yet, and that counts as a clean load without keys; an empty file, in the
        // damaged cases below, does not.
        EXPECT_FALSE(prefs.hasKey("VideoVolume"));
        prefs.setInt("VideoVolume", 7);
        prefs.setInt("VideoPlaybackSpeed", -3);
        prefs.setString("AudioLink", "/data/audio/ção 1.mp3");
        prefs.setInt("VideoVolume", 8);
        EXPECT_TRUE(prefs.lastSave().ok()) << prefs.lastSave().error();
    }
    JsonPreferences again(path);
    EXPECT_TRUE(again.loadedClean());
    EXPECT_TRUE(again.hasKey("VideoVolume"));
    EXPECT_EQ(again.getInt("VideoVolume", 0), 8);
    EXPECT_EQ(again.getInt("VideoPlaybackSpeed", 0), -3);
    EXPECT_EQ(again.getString("AudioLink", ""), "/data/audio/ção 1.mp3");
    EXPECT_EQ(again.getString("Missing", "fallback"), "fallback");
    // Only the file itself is left: no temporaries.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"preferences.json"});
}

TEST_F(JsonPreferencesTest, WrongKindsAndOutOfRangeNumbersGiveTheFallback) {
    // The whole text is valid JSON, so the load is clean. The numbers of big and neg lie outside a
    // 32-bit int, which ends near 2.1 billion either way.
    test::writeFile(path, R"({"s":"7","i":7,"big":5000000000,"neg":-5000000000,"f":1.5,"b":true,"n":null,"o":{}})");
    JsonPreferences prefs(path);
    EXPECT_TRUE(prefs.loadedClean());
    EXPECT_EQ(prefs.getInt("s", -1), -1);
    EXPECT_EQ(prefs.getString("s", ""), "7");
    EXPECT_EQ(prefs.getInt("i", -1), 7);
    EXPECT_EQ(prefs.getString("i", "x"), "x");
    for (const char* key : {"big", "neg", "f", "b", "n", "o"}) {
        EXPECT_TRUE(prefs.hasKey(key)) << key;
        EXPECT_EQ(prefs.getInt(key, -1), -1) << key;
        EXPECT_EQ(prefs.getString(key, "x"), "x") << key;
    }
}

TEST_F(JsonPreferencesTest, SettingTheStoredValueAgainWritesNothing) {
    test::writeFile(path, R"({"VideoVolume":4,"AudioLink":"a.mp3","big":5000000000,"f":4.0})");
    JsonPreferences prefs(path);
    prefs.setInt("VideoVolume", 4);
    prefs.setString("AudioLink", "a.mp3");
    EXPECT_EQ(test::readFile(path), R"({"VideoVolume":4,"AudioLink":"a.mp3","big":5000000000,"f":4.0})");

    // Out of range or of another kind is a change.
    for (const char* key : {"big", "f"}) {
        // As numbers 4.0 and 4 are equal, so the kind has to be compared too; were the write
        // skipped, the new object would answer -1.
        prefs.setInt(key, 4);
        EXPECT_EQ(JsonPreferences(path).getInt(key, -1), 4) << key;
    }
}

TEST_F(JsonPreferencesTest, DamagedFileStartsEmptyAndIsReplacedOnTheNextSave) {
    // The list and the bare string are valid JSON but no object. The padded text is a valid object
    // too, 10 bytes over kMaxFileBytes.
    const std::string damaged[] = {
        "",
        "{",
        R"({"VideoVolume": 3)",
        "[1, 2, 3]",
        R"("just text")",
        std::string("\x00\xff\xfe{}", 5),
        "{\"a\":" + std::string(200000, '['),
        "{\"pad\":\"" + std::string(JsonPreferences::kMaxFileBytes, 'x') + "\"}",
    };
    for (const auto& bytes : damaged) {
        test::writeFile(path, bytes);
        JsonPreferences prefs(path);
        EXPECT_FALSE(prefs.loadedClean()) << bytes.substr(0, 20);
        EXPECT_FALSE(prefs.hasKey("VideoVolume"));
        EXPECT_EQ(prefs.getInt("VideoVolume", 5), 5);

        prefs.setInt("VideoVolume", 4);
        JsonPreferences again(path);
        EXPECT_TRUE(again.loadedClean());
        EXPECT_EQ(again.getInt("VideoVolume", 0), 4);
    }
}

TEST_F(JsonPreferencesTest, FailedSaveKeepsValuesInMemoryAndLeavesNothingBehind) {
    const std::string nowhere = (dir.path() / "missing-folder" / "preferences.json").string();
    JsonPreferences prefs(nowhere);
    prefs.setString("AudioLink", "a.mp3");
    EXPECT_FALSE(prefs.lastSave().ok());
    EXPECT_EQ(prefs.getString("AudioLink", ""), "a.mp3");

    // A directory in the file's place: the rename fails and the temporary goes.
    fs::create_directory(path);
    JsonPreferences blocked(path);
    blocked.setInt("VideoVolume", 1);
    EXPECT_FALSE(blocked.lastSave().ok());
    // The listing also shows that the first failed save did not create missing-folder.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"preferences.json"});
}

}  // namespace
}  // namespace tolmo
