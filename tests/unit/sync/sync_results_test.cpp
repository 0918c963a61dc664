// What the last pass made of each record, kept in "/sync/results.json": only records still on the
// device are kept, whether the log index or the folder says which, and a text made off the frame
// thread is written when it comes, or at once when its keeper goes first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/log/log_index.h"
#include "core/records/record_files.h"
#include "core/sync/sync_results.h"
#include "fakes/fake_files.h"
#include "fakes/fake_worker.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

const RecordResult kRefused{RecordState::Refused, "Revisão inativa", SyncFailure::None, {}};
const RecordResult kFailed{RecordState::Failed, {}, SyncFailure::NoAnswer, "timed out"};

// The record names the file holds, in its order.
std::vector<std::string> namesIn(FakeFiles& files) {
    std::vector<std::string> names;
    const Result<Bytes> bytes = files.readAll(SyncResults::kPath);
    if (!bytes) return names;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (doc.is_object() && doc.contains("records"))
        for (const auto& [name, entry] : doc["records"].items()) names.push_back(name);
    return names;
}

void putRecord(FakeFiles& files, const std::string& name) {
    files.put(std::string(kLogsDir) + "/" + name, "record");
}

TEST(SyncResults, KeepsTheResultsOfRecordsStillOnTheDeviceOnly) {
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "from the log index" : "from the folder");
        Frames f;
        FakeFiles files;
        // Some of those still there have no result yet.
        for (const char* name : {"b.kro", "c0.kro", "c1.kro", "d.kro", "e.kro", "g.kro"}) putRecord(files, name);
        LogIndex index(&files);
        ASSERT_TRUE(index.ready());
        SyncResults results(&files, indexed ? &index : nullptr);
        // Sent ones (gone from the device) before, between and after those that stay.
        for (const char* name : {"a.kro", "b.kro", "c.kro", "d.kro", "e.kro", "f.kro", "g.kro", "h.kro"})
            results.recordReported(name, kRefused);
        results.passEnded();
        const std::vector<std::string> kept = {"b.kro", "d.kro", "e.kro", "g.kro"};
        EXPECT_EQ(namesIn(files), kept);
        EXPECT_EQ(results.all().size(), kept.size());
        EXPECT_EQ(SyncResults::load(files), results.all());
    }
}

TEST(SyncResults, ATextMadeOffTheFrameIsWrittenWhenItComesAndAtOnceWhenTheKeeperGoesFirst) {
    Frames f;
    FakeFiles files;
    for (const char* name : {"a.kro", "b.kro"}) putRecord(files, name);
    LogIndex index(&files);
    FakeWorker worker;
    worker.hold(true);
    {
        SyncResults results(&files, &index, &worker);
        results.recordReported("a.kro", kRefused);
        results.passEnded();
        EXPECT_FALSE(files.exists(SyncResults::kPath)) << "not made in the frame";
        worker.releaseAll();
        f.step();
        EXPECT_EQ(namesIn(files), (std::vector<std::string>{"a.kro"}));

        // The next pass's text is still being made when the screen goes.
        results.recordReported("b.kro", kFailed);
        results.passEnded();
        EXPECT_EQ(worker.waiting(), 1u);
    }
    EXPECT_EQ(namesIn(files), (std::vector<std::string>{"a.kro", "b.kro"}));
    EXPECT_EQ(SyncResults::load(files)["b.kro"], kFailed);
    // The text made for the gone keeper is never written over what came after.
    files.put(SyncResults::kPath, "later");
    worker.releaseAll();
    f.step();
    f.step();
    EXPECT_EQ(files.get(SyncResults::kPath), Bytes{"later"});
}

// The jobs keep the results themselves and are handed only what changed: across saves asked while
// a text is being made, records sent and gone, reported again, or reported for the first time, the
// file always comes to hold what the keeper holds.
TEST(SyncResults, TheTextMadeFromTheChangesAloneHoldsWhatTheKeeperHolds) {
    Frames f;
    FakeFiles files;
    for (const char* name : {"a.kro", "b.kro", "c.kro", "d.kro"}) putRecord(files, name);
    files.put(SyncResults::kPath, SyncResults::encode({{"a.kro", kFailed}, {"gone.kro", kFailed}}));
    LogIndex index(&files);
    ASSERT_TRUE(index.ready());
    FakeWorker worker;
    SyncResults results(&files, &index, &worker);
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) {
            worker.releaseAll();
            f.step();
        }
        EXPECT_EQ(SyncResults::load(files), results.all());
    };
    results.recordReported("b.kro", kRefused);
    results.passEnded();
    settle();
    EXPECT_EQ(namesIn(files), (std::vector<std::string>{"a.kro", "b.kro"}));

    worker.hold(true);
    results.recordReported("a.kro", kRefused);
    results.recordReported("c.kro", kFailed);
    results.passEnded();
    // While that text is made: b is sent and goes, c is reported again, a record never on the
    // device is reported, and another pass ends.
    ASSERT_TRUE(files.remove("/logs/b.kro").ok());
    index.removed("/logs/b.kro");
    results.recordReported("c.kro", kRefused);
    results.recordReported("x.kro", kRefused);
    results.passEnded();
    results.recordReported("d.kro", kFailed);
    results.passEnded();
    worker.hold(false);
    settle();
    EXPECT_EQ(namesIn(files), (std::vector<std::string>{"a.kro", "c.kro", "d.kro"}));
    EXPECT_EQ(SyncResults::load(files)["c.kro"], kRefused);
}

}  // namespace
}  // namespace tolmo::test
