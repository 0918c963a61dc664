#pragma once
// The execution-log records still on the device, as the pending records view shows them: read
// from the record files the log writer left in "/logs", the evidence files they still hold and the
// last synchronisation pass's results. Reading changes nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/platform/files.h"
#include "core/sync/sync_results.h"

namespace tolmo {

struct PendingRecord {
    std::string file;      // name in "/logs", or in "/logs-damaged" for a damaged one
    bool damaged = false;  // set aside by the synchronisation, never sent
    bool readable = false;
    std::string logId;
    std::int32_t processId = 0;
    std::int32_t revisionId = 0;
    // The process's name, from its saved copy or from its run's header; empty when neither names it.
    std::string processName;
    std::string label;     // the record label: "Header", "Normal", "Finish", ...
    std::string stepName;  // the step's name, for step records that carry one
    // The record's own time ("yyyy-MM-dd HH:mm:ss.fff"); a status record takes its run's latest.
    std::string time;
    // Data-folder paths of the files of its pending evidences that are on the device as regular files.
    std::vector<std::string> evidenceFiles;
    RecordResult result;
};

// Every record file of "/logs", oldest first (records without a time last, by file name), then
// every one set aside in "/logs-damaged".
std::vector<PendingRecord> readPendingRecords(const Files& files, const std::map<std::string, RecordResult>& results);

// One record file from its bytes, as the file alone tells it: its run's name and latest time are
// not laid over it. Failed bytes give an unreadable record.
PendingRecord decodePendingRecord(const Files& files, std::string file, bool damaged, const Result<Bytes>& bytes);

// The order of "/logs" records: by time (none last), a run's header first and its status last
// among records of the same time, then by file name.
bool pendingBefore(const PendingRecord& a, const PendingRecord& b);

// "/logs" records as read one by one into that order, each record without a time of its own
// taking its run's latest.
void sortPendingRecords(std::vector<PendingRecord>& records);

// The data-folder path of a record's file.
std::string pendingRecordPath(const PendingRecord& record);

}  // namespace tolmo
