// The home screen's count, the pass's listing and the pending records view come from the index of
// the log record files: they agree with the folders, see what another hand left there, and the
// pass waits for the first listing rather than finding nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log/execution_log_writer.h"
#include "core/pending/pending_view.h"
#include "fakes/fake_guids.h"
#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

const char* kHeader = R"({"log_type":"header","id":"H1","content":{"type":"Header","processes_id":7}})";

std::vector<std::string> postedRecords(SyncRig& rig) {
    std::vector<std::string> out;
    for (const std::string& r : rig.syncRequests())
        if (r.find("synchronize_processes_log") != std::string::npos) out.push_back(r);
    return out;
}

TEST(SyncIndex, ThePassWaitsForTheFirstListingOfTheFolder) {
    SyncRig rig;
    for (const char* name : {"a", "b", "c"}) rig.addRecord(name, kHeader, "Header");
    rig.files.holdListings(true);
    rig.start();
    rig.run(1);
    EXPECT_TRUE(postedRecords(rig).empty());
    rig.files.holdListings(false);
    rig.files.releaseListings();
    rig.run(0.5);
    EXPECT_EQ(postedRecords(rig).size(), 3u);
    EXPECT_TRUE(rig.files.listFiles(kLogsDir).empty());
    EXPECT_EQ(rig.area(), "idle");
}

TEST(SyncIndex, CountPassAndViewAgreeWithTheFolderWhateverPutTheRecordsThere) {
    SyncRig rig;
    FakeGuids guids;
    rig.ports.guids = &guids;
    rig.reach.setOnline(false);
    rig.addRecord("before-start", kHeader, "Header");
    rig.files.put(std::string(kLogsDir) + "/damaged.kro", "not a record");
    rig.start();
    rig.run(0.2);
    // The log writer's own records, and one another hand leaves behind the module's back.
    ASSERT_TRUE(rig.app->logWriter().SaveLog("L", kSyncProcess, kSyncRevision, kHeader, "Header"));
    ASSERT_TRUE(rig.app->logWriter().SaveLog("L", kSyncProcess, kSyncRevision, kHeader, "Header"));
    rig.addRecord("by-another-hand", kHeader, "Header");
    rig.run(5.1);
    EXPECT_EQ(rig.node("textPendingEntry").text, "Records on this device: 5");

    // Every post refused: the pass lists all five, sets the damaged one aside, keeps the others.
    rig.onPost = [](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"E","description":"no"}})"); };
    rig.reach.setOnline(true);
    rig.run(5.5);
    EXPECT_EQ(postedRecords(rig).size(), 8u) << "four records, posted in two passes";
    EXPECT_EQ(rig.area(), "failed");
    EXPECT_EQ(rig.files.listFiles(kLogsDir).size(), 4u);
    EXPECT_EQ(rig.files.listFiles(kDamagedLogsDir), (std::vector<std::string>{"damaged.kro"}));
    rig.run(5.1);
    EXPECT_EQ(rig.node("textPendingEntry").text, "Records on this device: 5 · damaged: 1");

    ASSERT_TRUE(rig.node("btPending").click());
    rig.run(0.5);
    std::vector<std::string> viewed;
    for (const PendingRecord& r : rig.app->screen()->controller<PendingRecordsView>()->rows())
        viewed.push_back(pendingRecordPath(r));
    std::vector<std::string> onDisk;
    for (const std::string& p : rig.files.filePaths())
        if (p.rfind("/logs/", 0) == 0 || p.rfind("/logs-damaged/", 0) == 0) onDisk.push_back(p);
    std::sort(viewed.begin(), viewed.end());
    EXPECT_EQ(viewed, onDisk);

    // Accepted now: each post deletes its record, and the count follows.
    rig.onPost = [](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"S"}})"); };
    rig.node("btSync").click();
    rig.run(5.1);
    EXPECT_EQ(rig.files.listFiles(kLogsDir).size(), 0u);
    EXPECT_EQ(rig.node("textPendingEntry").text, "Records on this device: 1 · damaged: 1");
}

TEST(SyncIndex, ARecordLeftByAnotherHandWhileOnlineGoesWithTheNextPass) {
    SyncRig rig;
    rig.addRecord("first", kHeader, "Header");
    rig.start();
    rig.run(0.5);
    ASSERT_EQ(postedRecords(rig).size(), 1u);
    const std::string late = rig.addRecord("late", kHeader, "Header");
    rig.reach.setOnline(false);
    rig.run(5.1);
    rig.reach.setOnline(true);
    rig.run(5.1);
    EXPECT_EQ(postedRecords(rig).size(), 2u);
    EXPECT_EQ(rig.storedJson(late), "<gone>");
}

}  // namespace
}  // namespace tolmo::test
