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
enum class RunState { Damaged, Refused, Failed, Waiting, Sent };

struct PendingRun {
    std::string logId;  // empty for the records no readable file names a run of
    std::int32_t processId = 0;
    std::string processName;
    std::string start;       // its earliest record's time as "dd/MM/yyyy HH:mm"; empty when none has one
    std::int32_t steps = 0;  // its step records (not the header nor the finish record)
    RunState state = RunState::Waiting;
    std::string description;           // the platform's words of the first refusal among them
    std::vector<std::size_t> records;  // indexes into the records grouped, in their order
};

// Groups `records` (in the view's order, oldest first) by run, in the order of each run's first
// record: the runs still waiting (any state but Sent) first, then the runs the platform took.
// An unreadable or damaged record with no log id is a run of its own.
std::vector<PendingRun> groupPendingRuns(const std::vector<PendingRecord>& records);

}  // namespace tolmo
