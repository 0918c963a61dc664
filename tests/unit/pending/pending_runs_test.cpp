// The pending records grouped by run: one group per log id with its process, start in the
// session's date form, step count and one state; the runs the platform took after those waiting.
#include <gtest/gtest.h>

#include "core/pending/pending_runs.h"

namespace tolmo::test {
namespace {

// Builds readable records in memory, hands them to groupPendingRuns and checks the runs that come
// back. Records that share a log id form one run, even when other runs' records lie between them,
// while a record without an id becomes a run of its own. Each run sums up its records in a start,
// a step count and one state, and points back to them by their positions in the input.
PendingRecord record(const char* logId, const char* label, const char* time, RecordState state = RecordState::Waiting,
                     const char* description = "") {
    PendingRecord r;
    r.file = std::string(logId) + "-" + label + ".kro";
    r.readable = true;
    r.logId = logId;
    r.processId = 7;
    r.processName = std::string("Process ") + logId;
    r.label = label;
    r.time = time;
    r.result.state = state;
    r.result.description = description;
    return r;
}

TEST(PendingRuns, TwoShortRunsAreTwoGroupsWithTheirStartStepsAndState) {
    std::vector<PendingRecord> records = {
        record("A", "Header", "2027-01-03 09:05:42.120"),
        record("A", "Begin", "2027-01-03 09:05:50.000"),
        record("B", "Header", "2027-01-03 10:00:00.000", RecordState::Sent),
        record("A", "Normal", "2027-01-03 09:06:10.000", RecordState::Refused, "Em manutenção"),
        record("B", "Begin", "2027-01-03 10:00:05.000", RecordState::Sent),
        record("A", "Finish", "2027-01-03 09:07:00.000", RecordState::Failed),
    };
    const std::vector<PendingRun> runs = groupPendingRuns(records);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].logId, "A");
    EXPECT_EQ(runs[0].processName, "Process A");
    // Day before month, and the header's 42.120 seconds are cut off.
    EXPECT_EQ(runs[0].start, "03/01/2027 09:05");
    // Begin and Normal count as steps; Header and Finish do not.
    EXPECT_EQ(runs[0].steps, 2);
    // One refusal outweighs the waiting and failed records around it, and the run takes over that
    // record's description.
    EXPECT_EQ(runs[0].state, PendingRunState::Refused);
    EXPECT_EQ(runs[0].description, "Em manutenção");
    // Indexes into the vector passed in, so they hold only while its order is unchanged.
    EXPECT_EQ(runs[0].records, (std::vector<std::size_t>{0, 1, 3, 5}));
    // Taken whole by the platform: apart, after the ones waiting.
    EXPECT_EQ(runs[1].logId, "B");
    EXPECT_EQ(runs[1].state, PendingRunState::Sent);
    EXPECT_EQ(runs[1].steps, 1);
    EXPECT_EQ(runs[1].records, (std::vector<std::size_t>{2, 4}));
}

TEST(PendingRuns, ARunsStateIsItsMostTellingRecords) {
    struct Case {
        std::vector<RecordState> states;
        bool damaged;
        PendingRunState run;
    };
    using S = RecordState;
    // From weakest to strongest: sent, waiting, failed, refused, damaged. The deciding record's
    // place varies, as in the third row, where the failure stands in the middle.
    const Case cases[] = {
        {{S::Sent, S::Sent}, false, PendingRunState::Sent},
        {{S::Sent, S::Waiting}, false, PendingRunState::Waiting},
        {{S::Waiting, S::Failed, S::Sent}, false, PendingRunState::Failed},
        {{S::Failed, S::Refused}, false, PendingRunState::Refused},
        {{S::Refused, S::Sent}, true, PendingRunState::Damaged},
    };
    for (const Case& c : cases) {
        std::vector<PendingRecord> records;
        for (S s : c.states) records.push_back(record("A", "Normal", "2027-01-03 09:00:00.000", s));
        // The flag goes on the last record, whose own state in the damaged case is Sent, so the
        // flag alone must outweigh the refusal before it.
        records.back().damaged = c.damaged;
        const std::vector<PendingRun> runs = groupPendingRuns(records);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].state, c.run) << records.size() << " records";
    }
}

TEST(PendingRuns, RecordsNamingNoRunStandAloneAndATimelessRunHasNoStart) {
    PendingRecord unreadable;
    unreadable.file = "x.kro";
    // The two unreadable records differ only in their file name; grouping them by their missing
    // log id would give two runs here instead of three.
    std::vector<PendingRecord> records = {record("A", "Header", ""), unreadable, unreadable};
    records[2].file = "y.kro";
    const std::vector<PendingRun> runs = groupPendingRuns(records);
    ASSERT_EQ(runs.size(), 3u);
    // An empty time must give an empty start, not a date made from nothing.
    EXPECT_EQ(runs[0].start, "");
    EXPECT_EQ(runs[0].steps, 0);
    EXPECT_EQ(runs[1].records, std::vector<std::size_t>{1});
    EXPECT_EQ(runs[2].records, std::vector<std::size_t>{2});
    EXPECT_EQ(runs[1].steps, 0) << "an unreadable record is no step";
}

}  // namespace
}  // namespace tolmo::test
