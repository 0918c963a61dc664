// A download stage put in place, or settled at start after the app ended in the middle: an
// earlier copy stays whole until the new one is, and a commit begun is finished, never undone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/download_stage.h"
#include "fakes/fake_files.h"
#include "fakes/faulty_files.h"

namespace tolmo::test {
namespace {

struct StageRig {
    FakeFiles files;
    StageRig() {
        // An earlier copy of process 7 with a medium the new one drops, and process 17.
        files.put("/process/7.kro", "old record");
        files.put("/process/7-a.jpg", "old a");
        files.put("/process/7-gone.jpg", "old gone");
        files.put("/process/17-a.jpg", "other");
        files.put("/pictograms/3.jpg", "old pictogram");
        EXPECT_TRUE(beginStage(files, 7).ok());
        files.put(stagedPath(7, "/process/7.kro"), "new record");
        files.put(stagedPath(7, "/process/7-a.jpg"), "new a");
        files.put(stagedPath(7, "/process/7-b.mp4"), "new b");
        files.put(stagedPath(7, "/pictograms/3.jpg"), "new pictogram");
    }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (const std::string& p : files.filePaths()) out.push_back(p + "=" + *files.get(p));
        return out;
    }
};

const std::vector<std::string> kCommitted = {"/pictograms/3.jpg=new pictogram", "/process/17-a.jpg=other",
                                             "/process/7-a.jpg=new a", "/process/7-b.mp4=new b",
                                             "/process/7.kro=new record"};
const std::vector<std::string> kEarlier = {"/pictograms/3.jpg=old pictogram", "/process/17-a.jpg=other",
                                           "/process/7-a.jpg=old a", "/process/7-gone.jpg=old gone",
                                           "/process/7.kro=old record"};

TEST(DownloadStage, CommitReplacesTheCopyWholeAndDiscardKeepsTheEarlierOne) {
    StageRig commit;
    ASSERT_TRUE(commitStage(commit.files, 7).ok());
    EXPECT_EQ(commit.all(), kCommitted);
    EXPECT_FALSE(commit.files.isDirectory("/downloads/7"));

    StageRig discard;
    ASSERT_TRUE(discardStage(discard.files, 7).ok());
    EXPECT_EQ(discard.all(), kEarlier);
    EXPECT_FALSE(discard.files.isDirectory("/downloads/7"));
}

// The app ends at each step of a commit (the n-th rename fails, as a power cut would stop it);
// the next start finishes what was begun, and a stage never committed leaves the earlier copy.
TEST(DownloadStage, TheNextStartFinishesACommitCutAtAnyStep) {
    for (int cut = 1; cut <= 4; ++cut) {
        StageRig r;
        FaultyFiles faulty(r.files);
        faulty.failFrom(FaultyFiles::Op::Rename, cut);
        EXPECT_FALSE(commitStage(faulty, 7).ok()) << cut;
        EXPECT_EQ(settleStages(r.files), std::vector<std::int32_t>{7}) << cut;
        EXPECT_EQ(r.all(), kCommitted) << cut;
    }
    StageRig never;
    EXPECT_EQ(settleStages(never.files), std::vector<std::int32_t>{7});
    EXPECT_EQ(never.all(), kEarlier);
}

}  // namespace
}  // namespace tolmo::test
