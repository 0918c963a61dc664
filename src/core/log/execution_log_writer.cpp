/*
 * Turns each record into its JSON text and sends it down one common path that picks the label,
 * logs the text and writes one record file. A caller that gives a file name gets exactly that
 * file, so a retry lands on the same one; without a name a fresh GUID is drawn. The index hears of
 * a file only after its write or delete succeeded.
 */
#include "core/log/execution_log_writer.h"

#include "core/log/log_index.h"
#include "core/log/log_record_text.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"

namespace tolmo {

namespace {

// A GUID that names an existing file is drawn again: a record never reuses a file.
constexpr int kNameAttempts = 8;

}  // namespace

Status ExecutionLogWriter::writeHeader(const HeaderRecord& record) {
    return store(record.run, record.identity.file, "start", headerRecordJson(record));
}

Status ExecutionLogWriter::writeStep(const StepRecord& record) {
    if (ports_.log) {
        for (const std::string& id : record.choices)
            if (!choiceValue(id))
                ports_.log->log("Step - Choice: alternative id '" + id + "' of step " + record.stepsId +
                                " is not a 32-bit integer and is left out of choices");
    }
    // An id drawn here is not handed back, so a retry keeps the same logs_step.id only when the
    // caller filled in recordId itself.
    const std::string recordId = record.identity.recordId.empty() ? ports_.guids.newGuid() : record.identity.recordId;
    return store(record.run, record.identity.file, record.kind.text(), stepRecordJson(record, recordId));
}

Status ExecutionLogWriter::writeStatus(const StatusRecord& record) {
    return store(record.run, record.identity.file, "finish", statusRecordJson(record));
}

Status ExecutionLogWriter::withdraw(const RecordName& name) {
    if (!ports_.files || name.file.empty()) return Ok{};
    const std::string path = logRecordPath(name.file);
    // A failed write may have left no file at all: then there is nothing to delete, and that
    // counts as success.
    if (!ports_.files->exists(path)) return Ok{};
    Status removed = ports_.files->remove(path);
    if (removed && index_) index_->removed(path);
    if (ports_.log)
        ports_.log->log(removed ? "Log record withdrawn: " + path : "Log record not withdrawn: " + removed.error());
    return removed;
}

Status ExecutionLogWriter::store(const LogRun& run, const std::string& file, const std::string& recordType,
                                 const std::string& json) {
    const RecordLabel label = recordLabel(recordType);
    // An unknown type gets an empty label, so its record is refused before its text is logged or
    // written.
    if (!*label.label) return fail("no record of type " + recordType);
    if (ports_.log) ports_.log->log(label.diagnosticPrefix + json);
    Status saved = Ok{};
    if (file.empty()) {
        saved = SaveLog(run.logId, run.processId, run.processRevisionsId, json, label.label);
    } else if (!ports_.files) {
        saved = fail("no data folder");
    } else {
        saved = writeRecordFile(*ports_.files, logRecordPath(file),
                                LogSave{run.logId, run.processId, run.processRevisionsId, json, label.label});
        if (saved && index_) index_->written(logRecordPath(file));
    }
    if (!saved && ports_.log)
        ports_.log->log(std::string("Log record not saved (") + label.label + "): " + saved.error());
    return saved;
}

Status ExecutionLogWriter::SaveLog(const std::string& logId, std::int32_t processId, std::int32_t processRevisionsId,
                                   const std::string& jsonHeader, const std::string& type) {
    if (!ports_.files) return fail("no data folder");
    Files& files = *ports_.files;
    std::string path;
    // The empty path forces the first draw; another GUID is drawn only while the last one is
    // taken, eight draws at most. If the eighth is taken too, the check below refuses instead of
    // overwriting that file.
    for (int attempt = 0; attempt < kNameAttempts && (path.empty() || files.exists(path)); ++attempt)
        path = logRecordPath(ports_.guids.newGuid());
    if (files.exists(path)) return fail("no free name for a log record in " + std::string(kLogsDir));
    Status saved = writeRecordFile(files, path, LogSave{logId, processId, processRevisionsId, jsonHeader, type});
    if (saved && index_) index_->written(path);
    return saved;
}

}  // namespace tolmo
