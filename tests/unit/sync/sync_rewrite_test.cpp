// The rewrite of a record after an upload, with pending urls that a plain text replacement would
// confuse: one that begins another, and one that the record holds escaped.
#include <gtest/gtest.h>

#include "core/pending/pending_view.h"
#include "core/records/json_text.h"
#include "core/sync/sync_results.h"
#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

TEST(SyncRewrite, EachPendingUrlIsReplacedAsAWholeValue) {
    SyncRig rig;
    // In the record: photo?G1, photo?G1x and photo?Q1 (its Q escaped).
    const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1", "photo?G1x", R"(photo?\u00511)"}));
    const std::string g1 = rig.addPhoto("G1", "1");
    const std::string g1x = rig.addPhoto("G1x", "2");
    const std::string q1 = rig.addPhoto("Q1", "3");
    int n = 0;
    rig.onLink = [&n](const HttpRequest&) {
        ++n;
        return FakeHttp::ok(R"({"result":{"type":"S"},"url":"https://cdn.test/ev/)" + std::to_string(n) +
                            R"(.jpg","url_upload":"https://up.test/put"})");
    };
    rig.start();
    rig.run(0.5);

    EXPECT_EQ(
        rig.lastRequest(kPostUrl).body,
        stepRecord("S1", {"https://cdn.test/ev/1.jpg", "https://cdn.test/ev/2.jpg", "https://cdn.test/ev/3.jpg"}));
    EXPECT_EQ(rig.storedJson(record), "<gone>");
    for (const std::string& photo : {g1, g1x, q1}) EXPECT_FALSE(rig.files.exists(photo)) << photo;
    EXPECT_EQ(rig.area(), "idle");
}

// An upload whose record text does not hold the pending url as a value is not acknowledged by a
// rewrite: the evidence file stays for the next pass and the record is left as it is.
TEST(SyncRewrite, AnEvidenceWhoseUrlTheRecordDoesNotHoldStays) {
    SyncRig rig;
    const std::string stored = stepRecord("S1", {"see photo?G1"});
    const std::string record = rig.addRecord("a", stored);
    const std::string photo = rig.addPhoto("G1", "1");
    rig.files.remove(record);
    rig.start();
    rig.run(0.1);
    rig.addRecord("a", stored);

    EvidenceUpload u;
    u.url = "/processes/7/revisions/3/logs/LOG-1/evidences/G1";
    u.type = "photo";
    u.evidenceId = "G1";
    u.urlToChange = "photo?G1";
    u.logId = kSyncLogId;
    u.processId = kSyncProcess;
    u.processRevisionId = kSyncRevision;
    u.json = stored;
    u.typeSync = "Step";
    u.records = u.total = 1;
    u.destination = record;
    auto [promise, done] = makeAsync<bool>();
    rig.app->screen()->start(rig.sync->GetLinkEvidence(u, std::move(promise)));
    rig.run(0.2);

    ASSERT_TRUE(done.ready());
    EXPECT_FALSE(done.get());
    EXPECT_TRUE(rig.files.exists(photo));
    EXPECT_EQ(rig.storedJson(record), stored);
    EXPECT_EQ(rig.syncRequests(), (std::vector<std::string>{"POST " + linkUrl("G1"), "PUT " + uploadUrl("G1")}));
    auto* view = rig.app->screen()->controller<PendingRecordsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->results().of("a.kro").state, RecordState::Failed);
    EXPECT_EQ(view->results().of("a.kro").failure, SyncFailure::NotRewritten);
}

}  // namespace
}  // namespace tolmo::test
