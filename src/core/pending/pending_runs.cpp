#include "core/pending/pending_runs.h"

#include <algorithm>
#include <map>

#include "core/sync/sync_status.h"

namespace tolmo {

namespace {

RunState stateOf(const PendingRecord& r) {
    if (r.damaged) return RunState::Damaged;
    switch (r.result.state) {
        case RecordState::Refused:
            return RunState::Refused;
        case RecordState::Failed:
            return RunState::Failed;
        case RecordState::Sent:
            return RunState::Sent;
        case RecordState::Waiting:
            break;
    }
    return RunState::Waiting;
}

bool isStep(const PendingRecord& r) {
    return r.readable && r.label != "Header" && r.label != "Finish";
}

}  // namespace

std::vector<PendingRun> groupPendingRuns(const std::vector<PendingRecord>& records) {
    std::vector<PendingRun> runs;
    std::map<std::string, std::size_t> byLog;
    std::vector<std::string> earliest;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PendingRecord& r = records[i];
        std::size_t at = runs.size();
        if (!r.logId.empty()) {
            auto [it, added] = byLog.emplace(r.logId, runs.size());
            at = it->second;
        }
        if (at == runs.size()) {
            runs.push_back({});
            runs.back().logId = r.logId;
            runs.back().state = stateOf(r);
            earliest.emplace_back();
        }
        PendingRun& run = runs[at];
        run.records.push_back(i);
        if (run.processId == 0) run.processId = r.processId;
        if (run.processName.empty()) run.processName = r.processName;
        if (isStep(r)) ++run.steps;
        // The lower of the two states is the more telling (see RunState).
        run.state = std::min(run.state, stateOf(r));
        if (run.description.empty() && r.result.state == RecordState::Refused) run.description = r.result.description;
        if (!r.time.empty() && (earliest[at].empty() || r.time < earliest[at])) earliest[at] = r.time;
    }
    for (std::size_t k = 0; k < runs.size(); ++k) runs[k].start = dayMonthYearTime(earliest[k]);
    std::stable_partition(runs.begin(), runs.end(), [](const PendingRun& run) { return run.state != RunState::Sent; });
    return runs;
}

}  // namespace tolmo
