/*
 * Folds records into runs one by one: groupPendingRuns finds the run by log id, and addToRun
 * updates its counts, names, earliest time and state. addToRun needs no other record, so a caller
 * can also feed it as records arrive. The start text and the final order wait for the last record,
 * since both the earliest time and the state can change until then.
 */
#include "core/pending/pending_runs.h"

#include <algorithm>
#include <map>

#include "core/sync/sync_status.h"

namespace tolmo {

namespace {

PendingRunState stateOf(const PendingRecord& r) {
    if (r.damaged) return PendingRunState::Damaged;
    switch (r.result.state) {
        case RecordState::Refused:
            return PendingRunState::Refused;
        case RecordState::Failed:
            return PendingRunState::Failed;
        case RecordState::Sent:
            return PendingRunState::Sent;
        case RecordState::Waiting:
            break;
    }
    return PendingRunState::Waiting;
}

bool isStep(const PendingRecord& r) {
    return r.readable && r.label != "Header" && r.label != "Finish";
}

}  // namespace

void addToRun(PendingRun& run, const PendingRecord& r) {
    // The first record sets the state outright. A new run stands at Waiting, and Sent, being
    // higher, could not replace it through the comparison below.
    if (run.recordCount++ == 0) {
        run.logId = r.logId;
        run.readable = r.readable;
        run.file = r.file;
        run.state = stateOf(r);
        run.result = r.result;
    }
    if (run.processId == 0) run.processId = r.processId;
    if (run.processName.empty()) run.processName = r.processName;
    if (isStep(r)) ++run.steps;
    run.evidenceFiles += r.evidenceFiles.size();
    // The lower of the two states is the more telling (see PendingRunState).
    if (const PendingRunState state = stateOf(r); state < run.state) {
        run.state = state;
        run.result = r.result;
    }
    if (run.description.empty() && r.result.state == RecordState::Refused) run.description = r.result.description;
    if (!r.time.empty() && (run.firstTime.empty() || r.time < run.firstTime)) run.firstTime = r.time;
}

std::vector<PendingRun> groupPendingRuns(const std::vector<PendingRecord>& records) {
    std::vector<PendingRun> runs;
    std::map<std::string, std::size_t> byLog;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PendingRecord& r = records[i];
        std::size_t at = runs.size();
        // For a new log id emplace returns runs.size(), which adds a run below; a known one
        // returns its own index. A record without a log id skips the map and so gets a new run.
        if (!r.logId.empty()) at = byLog.emplace(r.logId, runs.size()).first->second;
        if (at == runs.size()) runs.emplace_back();
        runs[at].records.push_back(i);
        addToRun(runs[at], r);
    }
    for (PendingRun& run : runs) run.start = dayMonthYearTime(run.firstTime);
    // Stable, so that both halves keep the order of first records.
    std::stable_partition(runs.begin(), runs.end(),
                          [](const PendingRun& run) { return run.state != PendingRunState::Sent; });
    return runs;
}

}  // namespace tolmo
