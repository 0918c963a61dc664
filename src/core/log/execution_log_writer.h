#pragma once
// The execution-log writer: a service of the App that outlives every screen. Each record handed
// to it becomes one record file of its own in "/logs", written atomically through Files before
// the call returns, and one diagnostic line. It never reads back a record, and rewrites one only
// when the engine retries that record's failed write under its own name.
#include <cstdint>
#include <string>

#include "core/log/execution_log.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/guids.h"

namespace tolmo {

class LogIndex;

// What the writer uses. Without `files` no record is kept; without `log` nothing is told.
struct LogWriterPorts {
    Files* files = nullptr;
    Guids& guids;
    DiagnosticLog* log = nullptr;
};

class ExecutionLogWriter final : public ExecutionLog {
public:
    // `index`, when given, is told of every record file written or withdrawn.
    explicit ExecutionLogWriter(LogWriterPorts ports, LogIndex* index = nullptr) : ports_(ports), index_(index) {}

    Status writeHeader(const HeaderRecord& record) override;
    Status writeStep(const StepRecord& record) override;
    Status writeStatus(const StatusRecord& record) override;
    Status withdraw(const RecordName& name) override;

    // Stores one LogSave in a new file "/logs/GUID.kro", making "/logs" when missing. `type` is
    // the record label ("Header", "Begin", ...).
    Status SaveLog(const std::string& logId, std::int32_t processId, std::int32_t processRevisionsId,
                   const std::string& jsonHeader, const std::string& type);

private:
    // `file` empty: a new file, as SaveLog; else that file, replaced whole.
    Status store(const LogRun& run, const std::string& file, const std::string& recordType, const std::string& json);

    LogWriterPorts ports_;
    LogIndex* index_;
};

}  // namespace tolmo
