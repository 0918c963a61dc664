// What the synchronisation takes from the data folder: regular files only. A link, a FIFO or a
// folder where an evidence file or a record file should be is never read, sent or deleted, and is
// named in the diagnostic log.
#include <gtest/gtest.h>

#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

// The second of two pending evidences is no regular file (on the device, a link to a file outside
// the data folder): the first goes, the second is neither linked nor uploaded nor deleted, and the
// record waits with its placeholder.
TEST(SyncEntries, AnEvidenceThatIsNoRegularFileIsNeverSent) {
    struct Case {
        const char* type;
        const char* extension;
    };
    for (const Case& c : {Case{"photo", ".jpg"}, Case{"video", ".mp4"}}) {
        SCOPED_TRACE(c.type);
        SyncRig rig;
        const std::string second = std::string(c.type) + "?G2";
        const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1", second}));
        const std::string photo1 = rig.addPhoto("G1", "1");
        const std::string other = evidencePath("G2", c.extension);
        rig.files.putOther(other);
        rig.start();
        rig.run(0.5);

        for (const std::string& r : rig.syncRequests()) {
            EXPECT_EQ(r.find("G2"), std::string::npos) << r;
            EXPECT_EQ(r.find("synchronize_processes_log"), std::string::npos) << r;
        }
        for (const HttpRequest& r : rig.http.requests())
            EXPECT_NE(r.bodyFile, rig.files.root() + other) << r.method << " " << r.url;
        EXPECT_TRUE(rig.files.exists(other));
        EXPECT_FALSE(rig.files.exists(photo1));
        EXPECT_EQ(rig.storedJson(record), stepRecord("S1", {platformUrl("G1"), second}));
        EXPECT_TRUE(rig.log.contains(other + " is not a regular file")) << rig.log.text();
        EXPECT_EQ(rig.area(), "failed");
    }
}

// Entries of "/logs" and "/evidences" that the pass leaves out are named once when it starts; the
// records beside them are sent.
TEST(SyncEntries, EntriesThatAreNoRegularFilesAreNamedNotSkippedSilently) {
    SyncRig rig;
    const std::string record = rig.addRecord("a", stepRecord("S1", {}));
    rig.files.putOther(std::string(kLogsDir) + "/link.kro");
    rig.files.createDirectory(std::string(kLogsDir) + "/folder.kro");
    rig.files.putOther(std::string(kEvidencesDir) + "/link.jpg");
    rig.start();
    rig.run(0.5);

    EXPECT_EQ(rig.syncRequests(), std::vector<std::string>{"POST " + kPostUrl});
    EXPECT_EQ(rig.storedJson(record), "<gone>");
    for (const char* entry : {"/logs/link.kro", "/logs/folder.kro", "/evidences/link.jpg"}) {
        EXPECT_TRUE(rig.log.contains(std::string(entry) + " is not a regular file")) << entry;
        EXPECT_TRUE(rig.files.exists(entry)) << entry;
    }
    EXPECT_EQ(rig.area(), "idle");
}

}  // namespace
}  // namespace tolmo::test
