// The demo data set: its fixture revisions are those of tests/fixtures (so a saved copy laid out
// from a fixture is the platform's current revision), and every media file it ships is used.
#include "sim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace tolmo::sim::test {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A file that cannot
// be opened is reported by name, and the discarded value returned for it lets the test run on.
Json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return Json::parse(in, nullptr, false);
}

// The media addresses are the one thing the data set adds to a fixture revision.
Json withoutUrls(Json value) {
    // Works on its own copy and blanks "url" at every depth, whatever its value. The key itself
    // stays, so a "url" present on one side only still counts as a difference, and so does a
    // differing "photo_url".
    if (value.is_array())
        for (auto& e : value) e = withoutUrls(e);
    if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it) *it = it.key() == "url" ? Json("") : withoutUrls(*it);
    return value;
}

// Gathers the non-empty "url" and "photo_url" strings at any depth. The set merges a file named in
// several places into one entry.
void collectMedia(const Json& value, std::set<std::string>& out) {
    if (value.is_array())
        for (const auto& e : value) collectMedia(e, out);
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if ((it.key() == "url" || it.key() == "photo_url") && it->is_string()) {
            if (!it->get<std::string>().empty()) out.insert(it->get<std::string>());
        } else {
            collectMedia(*it, out);
        }
    }
}

}  // namespace

// Compares three demo revisions with their fixtures: steps, diagram and the process fields that a
// saved copy repeats. The numbers tie each fixture folder to its place in the data set, so "tour"
// is compared with revision 7 of process 41.
TEST(DemoDataset, ServesTheFixtureRevisionsAsTheyAre) {
    struct Fixture {
        const char* folder;
        int process;
        int revision;
    };
    for (const Fixture f : {Fixture{"tour", 41, 7}, Fixture{"compliance", 42, 8}, Fixture{"values", 43, 9}}) {
        SCOPED_TRACE(f.folder);
        fs::path fixture = fs::path(TOLMO_FIXTURES_DIR) / "revisions" / f.folder;
        fs::path demo = demoData() / "processes" / std::to_string(f.process);
        fs::path revision = demo / "revisions" / std::to_string(f.revision);
        // The fixture wraps its steps in an object under "steps", while the data set's file holds
        // the bare value. The diagram below is unwrapped in the same way.
        EXPECT_EQ(withoutUrls(readJson(revision / "steps.json")),
                  withoutUrls(readJson(fixture / "steps.json")["steps"]));
        EXPECT_EQ(readJson(revision / "diagram.json"), readJson(fixture / "diagram.json")["diagram"]);

        Json saved = readJson(fixture / "process.json");
        Json process = readJson(demo / "process.json");
        EXPECT_EQ(process["name"], saved["processName"]);
        EXPECT_EQ(process["assets"]["name"], saved["processAssetsName"]);
        // Points into process, so process must not change while it is in use. The ASSERT below
        // stops the test before a null is dereferenced.
        const Json* chosen = nullptr;
        for (const auto& r : process["revisions"])
            if (r["id"] == f.revision) chosen = &r;
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ((*chosen)["updated_at"], saved["processRevisionsUpdatedAt"]);
        EXPECT_EQ((*chosen)["compliance_check"], saved["processRevisionsComplianceCheck"]);
        // The revision the module chooses: the active one with the highest id.
        for (const auto& r : process["revisions"]) {
            // An active revision with a higher id would be chosen instead of the fixture's, as an
            // active 8 would be in process 41.
            if (r["processes_status"]["name"] == "Active") {
                EXPECT_LE(r["id"].get<int>(), f.revision);
            }
        }
    }
}

// Comparing the two sets for equality works both ways: it fails on a shipped file that nothing
// names and on a name without a file.
TEST(DemoDataset, ShipsNoMediaFileThatNothingNames) {
    std::set<std::string> named;
    collectMedia(readJson(demoData() / "assets.json"), named);
    collectMedia(readJson(demoData() / "pictograms.json"), named);
    // Takes in every JSON file below "processes", so a file added there later counts without a
    // change here.
    for (const auto& entry : fs::recursive_directory_iterator(demoData() / "processes"))
        if (entry.path().extension() == ".json") collectMedia(readJson(entry.path()), named);
    // Paths are made relative to the media folder with forward slashes, as in "41/epi1.jpg", to
    // match the spelling of the names collected above.
    std::set<std::string> shipped;
    for (const auto& entry : fs::recursive_directory_iterator(demoData() / "media"))
        if (entry.is_regular_file())
            shipped.insert(entry.path().lexically_relative(demoData() / "media").generic_string());
    EXPECT_EQ(shipped, named);
}

}  // namespace tolmo::sim::test
