// Which evidence urls are still waiting for their upload: only the placeholder the capture writes.
// The pending records view counts the file of exactly those evidences the synchronisation uploads.
#include <gtest/gtest.h>

#include "core/pending/pending_records.h"
#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

TEST(PendingUrls, TheViewAndThePassAgreeOnWhatIsPending) {
    struct Case {
        const char* url;
        const char* file;  // put on the device when set
        bool pending;
    };
    const Case cases[] = {
        {"photo?G1", "/evidences/G1.jpg", true},
        {"video?V_1", "/evidences/V_1.mp4", true},
        {"photo?0f8e2d4c-1a2b-4c3d-8e9f-a0b1c2d3e4f5", "/evidences/0f8e2d4c-1a2b-4c3d-8e9f-a0b1c2d3e4f5.jpg", true},
        // Addresses the platform gave, with a query.
        {"https://cdn.test/ev/x.jpg?X-Amz-Signature=abc", nullptr, false},
        {"https://cdn.test/ev/photo?G1", nullptr, false},
        {"photo?X-Amz-Signature=abc", "/evidences/X-Amz-Signature=abc.jpg", false},
        {"photo?G1&sig=abc", "/evidences/G1&sig=abc.jpg", false},
        {"photo?G1?x", "/evidences/G1?x.jpg", false},
        {"photo?G1#x", "/evidences/G1#x.jpg", false},
        {"photo?G1.jpg", "/evidences/G1.jpg.jpg", false},
        {"PHOTO?G1", "/evidences/G1.jpg", false},
        {"audio?G1", "/evidences/G1.jpg", false},
        {" photo?G1", "/evidences/G1.jpg", false},
        {"photo?", nullptr, false},
        {"photo?0123456789012345678901234567890123456789012345678901234567890123456789", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        SyncRig rig;
        const std::string json = stepRecord("S1", {c.url});
        rig.addRecord("a", json);
        if (c.file) rig.files.put(c.file, "jpeg");

        const std::vector<PendingRecord> rows = readPendingRecords(rig.files, {});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].evidenceFiles.size(), c.pending ? 1u : 0u);

        rig.start();
        rig.run(0.5);
        const std::vector<std::string> requests = rig.syncRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.size(), c.pending ? 3u : 1u);
        EXPECT_EQ(requests.back(), "POST " + kPostUrl);
        // Whatever is not pending goes as it is, and is accepted.
        if (!c.pending) {
            EXPECT_EQ(rig.lastRequest(kPostUrl).body, json);
        }
        EXPECT_EQ(rig.storedJson(std::string(kLogsDir) + "/a.kro"), "<gone>");
        EXPECT_EQ(rig.area(), "idle");
        if (c.file) {
            EXPECT_EQ(rig.files.exists(c.file), !c.pending);
        }
    }
}

// An evidence whose place holds no regular file (a link, on the device) is not counted as on the
// device: the synchronisation never sends it.
TEST(PendingUrls, AnEvidenceThatIsNoRegularFileIsNotCounted) {
    SyncRig rig;
    rig.addRecord("a", stepRecord("S1", {"photo?G1", "photo?G2"}));
    rig.addPhoto("G1", "jpeg");
    rig.files.putOther(evidencePath("G2", ".jpg"));
    const std::vector<PendingRecord> rows = readPendingRecords(rig.files, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].evidenceFiles, std::vector<std::string>{"/evidences/G1.jpg"});
}

}  // namespace
}  // namespace tolmo::test
