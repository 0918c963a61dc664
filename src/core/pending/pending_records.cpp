/*
 * Turns record files into PendingRecord values and puts them in the view's order. Both ways in
 * share fillRecord: readPendingRecords reads whole folders and lays run names, saved process names
 * and latest times over the records, while decodePendingRecord takes one file's bytes and stops at
 * what they say. A file that cannot be read or decoded still gives a record, with readable left
 * false.
 */
#include "core/pending/pending_records.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/pending_evidence.h"
#include "core/records/record_files.h"
#include "core/sync/sync_off_line.h"

namespace tolmo {

namespace {

std::string textAt(const Json* node, std::string_view name) {
    const Json* m = member(node, name);
    return m && m->is_string() ? m->get<std::string>() : std::string{};
}

// Header first, status last among records of the same time.
int rank(const std::string& label) {
    if (label == "Header") return 0;
    if (label == "Finish") return 2;
    return 1;
}

// Fills in stages, and a stage that fails keeps what came before: with a header that is not JSON,
// the ids and the label still stand and the record counts as readable.
void fillRecord(const Files& files, PendingRecord& r, const Result<LogSave>& save) {
    if (!save) return;
    r.readable = true;
    r.logId = orEmpty(save->logId);
    r.processId = save->processId;
    r.revisionId = save->processRevisionsId;
    r.label = orEmpty(save->type);
    Result<Json> json = parseJson(orEmpty(save->jsonHeader));
    if (!json) return;
    if (const Json* content = member(*json, "content"); content && content->is_object()) {
        r.processName = textAt(content, "processes_name");
        r.time = textAt(content, "created_at");
    }
    const Json* step = member(*json, "logs_step");
    if (!step) return;
    r.stepName = textAt(step, "name");
    // The step's time replaces the content's, even by an empty text when the step carries neither
    // time; sorting then gives the record its run's latest.
    r.time = textAt(step, "updated_at");
    if (r.time.empty()) r.time = textAt(step, "created_at");
    const Json* evidences = member(step, "evidences");
    for (std::size_t i = 0; i < elementCount(evidences); ++i) {
        const std::optional<PendingEvidence> pending = pendingEvidence(textAt(at(evidences, i), "url"));
        if (!pending) continue;
        const std::string& file = pending->file;
        if (files.isRegularFile(file) &&
            std::find(r.evidenceFiles.begin(), r.evidenceFiles.end(), file) == r.evidenceFiles.end())
            r.evidenceFiles.push_back(file);
    }
}

void readRecord(const Files& files, PendingRecord& r) {
    fillRecord(files, r, readRecordFile<LogSave>(files, pendingRecordPath(r)));
}

}  // namespace

PendingRecord decodePendingRecord(const Files& files, std::string file, bool damaged, const Result<Bytes>& bytes) {
    PendingRecord r;
    r.file = std::move(file);
    r.damaged = damaged;
    if (bytes) fillRecord(files, r, decodeRecord<LogSave>(*bytes));
    return r;
}

bool pendingBefore(const PendingRecord& a, const PendingRecord& b) {
    // Compared in place: a list of thousands is merged page by page.
    const bool aUntimed = a.time.empty(), bUntimed = b.time.empty();
    // At equal times a Header (0) comes before a Begin (1) and that before a Finish (2). The
    // untimed flag is compared first, and false sorts before true, so records without a time go
    // last.
    const int aRank = rank(a.label), bRank = rank(b.label);
    return std::tie(aUntimed, a.time, aRank, a.file) < std::tie(bUntimed, b.time, bRank, b.file);
}

void sortPendingRecords(std::vector<PendingRecord>& records) {
    // A record that carries no time takes its run's latest.
    std::map<std::string, std::string> latest;  // logId -> latest time
    // The latest times are needed in full before one is handed out, and the sort needs them filled
    // in. With records at 10:00 and 10:05, the run's untimed Finish takes 10:05 and its rank puts
    // it behind the other. Unreadable records stay out, or their empty log ids would make them one
    // run.
    for (const PendingRecord& r : records)
        if (r.readable) latest[r.logId] = std::max(latest[r.logId], r.time);
    for (PendingRecord& r : records)
        if (r.readable && r.time.empty()) r.time = latest[r.logId];
    std::stable_sort(records.begin(), records.end(), pendingBefore);
}

std::string pendingRecordPath(const PendingRecord& record) {
    return std::string(record.damaged ? kDamagedLogsDir : kLogsDir) + "/" + record.file;
}

std::vector<PendingRecord> readPendingRecords(const Files& files, const std::map<std::string, RecordResult>& results) {
    std::vector<PendingRecord> out;
    for (std::string& name : logRecordFiles(files)) {
        PendingRecord r;
        r.file = std::move(name);
        readRecord(files, r);
        if (auto it = results.find(r.file); it != results.end()) r.result = it->second;
        out.push_back(std::move(r));
    }

    // What one record of a run says holds for the run: its name (from the header).
    std::map<std::string, std::string> runs;  // logId -> name
    for (const PendingRecord& r : out) {
        if (!r.readable) continue;
        std::string& name = runs[r.logId];
        if (name.empty()) name = r.processName;
    }
    // A copy that cannot be read is kept as an empty name, so its file is not tried again for each
    // record of the process.
    std::map<std::int32_t, std::string> saved;
    for (PendingRecord& r : out) {
        if (!r.readable) continue;
        const std::string& name = runs[r.logId];
        // The run's header names the process as it was run; else its saved copy, read once per id.
        if (!name.empty()) {
            r.processName = name;
            continue;
        }
        auto found = saved.find(r.processId);
        if (found == saved.end()) {
            Result<ProcessSave> copy = readRecordFile<ProcessSave>(files, processRecordPath(r.processId));
            found = saved.emplace(r.processId, copy ? orEmpty(copy->processName) : std::string{}).first;
        }
        r.processName = found->second;
    }

    // Sorted before the damaged ones are added, so that those stay at the end and take no run's
    // time.
    sortPendingRecords(out);
    // What the synchronisation set aside, as it lies: read for what it still tells, never sent.
    for (std::string& name : damagedRecordFiles(files)) {
        PendingRecord r;
        r.file = std::move(name);
        r.damaged = true;
        readRecord(files, r);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace tolmo
