// The index of the log record files: it follows the module's own writes, deletes and moves
// without listing the folders again, sees what another hand changed, and lays the module's own
// changes over a listing that was under way.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/log/execution_log_writer.h"
#include "core/log/log_index.h"
#include "core/platform/ports.h"
#include "core/records/record_files.h"
#include "core/screens/service_ports.h"
#include "core/sync/sync_off_line.h"
#include "fakes/fake_files.h"
#include "fakes/fake_worker.h"
#include "support/fake_ports.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

std::string logPath(const std::string& name) {
    return std::string(kLogsDir) + "/" + name;
}
std::string damagedPath(const std::string& name) {
    return std::string(kDamagedLogsDir) + "/" + name;
}

struct IndexRig {
    FakeFiles files;
    LogIndex index{&files};
    IndexRig() {
        for (const char* name : {"a.kro", "b.KRO", "notes.txt"}) files.put(logPath(name), "x");
        files.put(damagedPath("old.kro"), "x");
    }
    // The index says what the folders hold.
    void expectAgrees() {
        EXPECT_EQ(index.recordNames(), logRecordFiles(files));
        EXPECT_EQ(index.recordCount(), logRecordFiles(files).size());
        EXPECT_EQ(index.damagedNames(), damagedRecordFiles(files));
        EXPECT_EQ(index.damagedCount(), damagedRecordFiles(files).size());
    }
};

TEST(LogIndex, FollowsTheModulesOwnChangesWithoutListingAgain) {
    IndexRig rig;
    ASSERT_TRUE(rig.index.ready());
    EXPECT_EQ(rig.index.recordNames(), (std::vector<std::string>{"a.kro", "b.KRO"}));
    const int listed = rig.files.listings();

    // The log writer's records, one rewritten under its own name, one withdrawn.
    FakePorts fakes;
    fakes.use(&Ports::files, rig.files);
    ExecutionLogWriter writer(logWriterPorts(fakes.ports, fakes.guids), &rig.index);
    ASSERT_TRUE(writer.SaveLog("L", 7, 3, "{}", "Header"));
    ASSERT_TRUE(writer.SaveLog("L", 7, 3, "{}", "Normal"));
    rig.expectAgrees();
    ASSERT_EQ(rig.index.recordCount(), 4u);

    // A delete and a move aside.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a record deleted",
         [&] {
             ASSERT_TRUE(rig.files.remove(logPath("a.kro")));
             rig.index.removed(logPath("a.kro"));
         }},
        {"a record moved aside",
         [&] {
             ASSERT_TRUE(rig.files.rename(logPath("b.KRO"), damagedPath("b.KRO")));
             rig.index.moved(logPath("b.KRO"), damagedPath("b.KRO"));
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        rig.expectAgrees();
    }
    // A delete in flight takes the record out at once; one that failed shows it again.
    const std::string doomed = logPath(rig.index.recordNames().front());
    rig.index.removalAsked(doomed);
    EXPECT_EQ(rig.index.recordCount(), logRecordFiles(rig.files).size() - 1);
    rig.index.removalEnded(doomed, false);
    rig.expectAgrees();
    EXPECT_EQ(rig.files.listings(), listed) << "no folder was listed again";
}

TEST(LogIndex, SeesWhatAnotherHandChanged) {
    const struct {
        const char* what;
        std::function<void(FakeFiles&)> change;
    } cases[] = {
        {"a record added", [](FakeFiles& f) { f.put(logPath("new.kro"), "x"); }},
        {"a record removed", [](FakeFiles& f) { ASSERT_TRUE(f.remove(logPath("a.kro"))); }},
        {"a damaged record added", [](FakeFiles& f) { f.put(damagedPath("late.kro"), "x"); }},
        {"the damaged folder removed",
         [](FakeFiles& f) {
             ASSERT_TRUE(f.remove(damagedPath("old.kro")));
             ASSERT_TRUE(f.removeDirectory(kDamagedLogsDir));
         }},
        {"the whole logs folder emptied",
         [](FakeFiles& f) {
             for (const std::string& name : f.listFiles(kLogsDir)) ASSERT_TRUE(f.remove(logPath(name)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IndexRig rig;
        ASSERT_TRUE(rig.index.ready());
        c.change(rig.files);
        rig.expectAgrees();
    }

    // Something that is no regular file is told apart, and a file of another kind is not counted.
    IndexRig rig;
    rig.files.putOther(logPath("fifo.kro"));
    rig.files.put(logPath("readme.md"), "x");
    rig.expectAgrees();
    EXPECT_EQ(rig.index.otherEntries(), (std::vector<std::string>{"fifo.kro"}));
}

TEST(LogIndex, OwnChangesDuringAListingHoldOverWhatItFound) {
    IndexRig rig;
    rig.files.holdListings(true);
    EXPECT_FALSE(rig.index.ready()) << "nothing listed yet";
    EXPECT_EQ(rig.index.recordCount(), 0u);
    // While the listing is on its way: a record written, one deleted, one moved aside.
    rig.files.put(logPath("c.kro"), "x");
    rig.index.written(logPath("c.kro"));
    ASSERT_TRUE(rig.files.remove(logPath("a.kro")));
    rig.index.removed(logPath("a.kro"));
    ASSERT_TRUE(rig.files.rename(logPath("b.KRO"), damagedPath("b.KRO")));
    rig.index.moved(logPath("b.KRO"), damagedPath("b.KRO"));
    rig.files.holdListings(false);
    rig.files.releaseListings();
    // The listing found a and b; what the module did since holds, and the folder's moved stamp
    // brings one more listing, which agrees.
    EXPECT_EQ(rig.index.recordNames(), (std::vector<std::string>{"c.kro"}));
    EXPECT_TRUE(rig.index.ready());
    rig.expectAgrees();
}

// With a worker, a listing's names are sorted off the frame: the index is not ready until they are
// swapped in, and the module's own changes meanwhile hold over them.
TEST(LogIndex, AListingIsSortedOffTheFrameAndOwnChangesMeanwhileHold) {
    Frames frames;
    IndexRig rig;
    FakeWorker worker;
    LogIndex index(&rig.files, &worker);
    worker.hold(true);
    EXPECT_FALSE(index.ready());
    EXPECT_EQ(worker.waiting(), 2u) << "each folder's names are sorted by the worker";
    rig.files.put(logPath("c.kro"), "x");
    index.written(logPath("c.kro"));
    ASSERT_TRUE(rig.files.remove(logPath("a.kro")));
    index.removed(logPath("a.kro"));
    EXPECT_FALSE(index.ready());
    worker.hold(false);
    worker.releaseAll();
    frames.step();
    EXPECT_EQ(index.records(), (std::set<std::string>{"b.KRO", "c.kro"}));
    // The folder's moved stamp brings one more listing, sorted the same way.
    for (int i = 0; i < 4 && !index.ready(); ++i) {
        worker.releaseAll();
        frames.step();
    }
    ASSERT_TRUE(index.ready());
    EXPECT_EQ(index.recordNames(), logRecordFiles(rig.files));
    EXPECT_EQ(index.damagedNames(), damagedRecordFiles(rig.files));
}

TEST(LogIndex, ChangesBehindItsBackWhileDeletesAreInFlightShowOnceTheyEnd) {
    IndexRig rig;
    ASSERT_TRUE(rig.index.ready());
    rig.files.holdRemovals(true);
    AsyncResult<Status> removal = rig.files.removeSoon(logPath("a.kro"));
    rig.index.removalAsked(logPath("a.kro"));
    rig.files.put(logPath("other.kro"), "x");
    EXPECT_EQ(rig.index.recordNames(), (std::vector<std::string>{"b.KRO"})) << "not looked for meanwhile";
    rig.files.releaseRemovals();
    rig.index.removalEnded(logPath("a.kro"), true);
    rig.expectAgrees();
    EXPECT_EQ(rig.index.recordNames(), (std::vector<std::string>{"b.KRO", "other.kro"}));
}

}  // namespace
}  // namespace tolmo::test
