#pragma once
// The pending records by run, as the pending view groups them: one group per execution (its log
// id), with its process, when it started, how many steps it recorded and one state for the whole,
// so that a technician sees two runs where the folder holds a dozen record files, and the runs
// the platform took apart from those still waiting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pending/pending_records.h"

namespace tolmo {

// A run's state, the most telling of its records' (in this order): one set aside as damaged, one
// refused, one failed, one waiting; sent only when the platform took every record of it.
enum class PendingRunState { Damaged, Refused, Failed, Waiting, Sent };

struct PendingRun {
    std::string logId;  // empty for the records no readable file names a run of
    bool readable = false;
    std::string file;  // its first record's file name
    std::int32_t processId = 0;
    std::string processName;
    std::string firstTime;   // its earliest record's own time, as recorded; empty when none has one
    std::string start;       // firstTime as "dd/MM/yyyy HH:mm" (set by groupPendingRuns)
    std::int32_t steps = 0;  // its step records (not the header nor the finish record)
    std::size_t evidenceFiles = 0;
    std::size_t recordCount = 0;
    PendingRunState state = PendingRunState::Waiting;
    // The result of the first record that gave the run its state (a failure's reason, a refusal's words).
    RecordResult result;
    std::string description;           // the platform's words of the first refusal among them
    std::vector<std::size_t> records;  // indexes into the records grouped, in their order
};

// Counts one more record of the run into it (all but `records` and `start`).
void addToRun(PendingRun& run, const PendingRecord& record);

// Groups `records` (in the view's order, oldest first) by run, in the order of each run's first
// record: the runs still waiting (any state but Sent) first, then the runs the platform took.
// An unreadable or damaged record with no log id is a run of its own.
std::vector<PendingRun> groupPendingRuns(const std::vector<PendingRecord>& records);

}  // namespace tolmo
