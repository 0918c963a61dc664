// The small summary kept beside each saved process, which the saved-process lists read instead
// of the whole record: made at start for a process saved without one, read in place of the
// record, and a damaged one falls back to the record and is made again.
#include <gtest/gtest.h>

#include "core/records/process_summary.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

std::vector<std::string> listed(HomeRig& r) {
    r.buttons->btIco("execute");
    r.run(0.6);
    std::vector<std::string> titles;
    for (Node* item : r.items("listExecute")) titles.push_back(HomeRig::part(*item, "titleProcess"));
    return titles;
}

TEST(SavedSummary, IsMadeAtStartForAProcessSavedWithoutOne) {
    HomeRig r;
    r.keepInstructionsClosed();
    ProcessSave old = savedProcess(5, 2, "Caldeira");
    old.processRevisionsUpdatedAt = "2026-02-01 10:11:12.000";
    old.processRevisionsUpdatedByUserName = "Ana";
    r.save(old);
    r.startSettled();
    const std::optional<Bytes> made = r.files.get(processSummaryPath(5));
    ASSERT_TRUE(made.has_value());
    Result<ProcessSummary> summary = decodeSummary(*made);
    ASSERT_TRUE(summary.ok()) << summary.error();
    EXPECT_EQ(summary->processId, 5);
    EXPECT_EQ(summary->processName, "Caldeira");
    EXPECT_EQ(summary->processProcessesTypesId, 2);
    EXPECT_EQ(summary->processRevisionsUpdatedAt, "2026-02-01 10:11:12.000");
    EXPECT_EQ(summary->processRevisionsUpdatedByUserName, "Ana");
}

TEST(SavedSummary, TheListsReadTheSummaryAndFallBackToTheRecordWhenItIsDamaged) {
    const struct {
        const char* what;
        Bytes summary;
        const char* title;
    } cases[] = {
        {"a summary", encodeSummary(summaryOf(savedProcess(5, 1, "From the summary"))), "From the summary"},
        {"not JSON", "{{{", "From the record"},
        {"another process's", encodeSummary(summaryOf(savedProcess(6, 1, "Six"))), "From the record"},
        {"a field of the wrong type",
         R"({"id":5,"type":"1","name":"x","createdAt":"","updatedAt":"","createdBy":"","updatedBy":""})",
         "From the record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeRig r;
        r.keepInstructionsClosed();
        r.save(savedProcess(5, 1, "From the record"));
        r.files.put(processSummaryPath(5), c.summary);
        r.startSettled();
        EXPECT_EQ(listed(r), std::vector<std::string>{c.title});
        // A damaged summary is made again from the record.
        Result<ProcessSummary> now = decodeSummary(*r.files.get(processSummaryPath(5)));
        ASSERT_TRUE(now.ok());
        EXPECT_EQ(now->processName, c.title);
    }
}

// A summary is kept off the frame; one that could not be written is logged, the list still shows
// the process from its record, and the summary is made at the next start.
TEST(SavedSummary, ASummaryNotWrittenIsLoggedAndMadeAgainNextTime) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.save(savedProcess(5, 1, "Caldeira"));
    r.files.setFull(true);
    r.startSettled();
    EXPECT_TRUE(r.log.contains("home: summary of saved process 5 not written, made again next time"));
    EXPECT_FALSE(r.files.exists(processSummaryPath(5)));
    EXPECT_EQ(listed(r), std::vector<std::string>{"Caldeira"});

    r.files.setFull(false);
    r.start();
    r.run(0.6);
    ASSERT_TRUE(r.files.get(processSummaryPath(5)).has_value());
    EXPECT_EQ(decodeSummary(*r.files.get(processSummaryPath(5)))->processName, "Caldeira");
}

// A process an older build's download left marked unfinished goes at start, once "/process" is
// listed off the frame; no list offers it, also when it could not go (it is tried at the next start).
TEST(SavedSummary, AProcessMarkedUnfinishedIsNeverListedAndGoesAtStart) {
    for (const bool removable : {true, false}) {
        SCOPED_TRACE(removable ? "removed" : "not removable");
        HomeRig r;
        r.keepInstructionsClosed();
        r.save(savedProcess(5, 1, "Caldeira"));
        r.save(savedProcess(7, 1, "Cut short"));
        r.files.put(processSummaryPath(5), encodeSummary(summaryOf(savedProcess(5, 1, "Caldeira"))));
        r.files.put(processMediaPath(7, "c1", ".jpg"), "jpeg");
        r.files.put(std::string(kProcessDir) + "/" + downloadMarkName(7), "7");
        r.files.holdListings(true);
        r.start();
        r.run(0.1);
        EXPECT_TRUE(r.files.exists(processRecordPath(7))) << "nothing listed in the frame";
        r.buttons->btIco("execute");
        r.run(0.1);
        if (!removable) r.files.crash();
        r.files.releaseListings();
        r.files.holdListings(false);
        r.run(0.6);
        std::vector<std::string> titles;
        for (Node* item : r.items("listExecute")) titles.push_back(HomeRig::part(*item, "titleProcess"));
        EXPECT_EQ(titles, std::vector<std::string>{"Caldeira"});
        for (const std::string& file :
             {processRecordPath(7), processMediaPath(7, "c1", ".jpg"), std::string(kProcessDir) + "/7.part"})
            EXPECT_EQ(r.files.exists(file), !removable) << file;
        EXPECT_EQ(r.log.contains("home: unfinished download of process 7 removed"), removable);
    }
}

}  // namespace
}  // namespace tolmo::test
