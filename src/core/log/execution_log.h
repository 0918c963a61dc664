#pragma once
// The execution log as the engine sees it: the engine hands over the values of one record (what
// the step was, what was answered, the times) and learns whether the record is stored.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/log_records.h"
#include "core/records/step_kind.h"
#include "core/runtime/result.h"

namespace tolmo {

// What every record file of a run carries besides the record itself.
struct LogRun {
    std::string logId;
    std::int32_t processId = 0;
    std::int32_t processRevisionsId = 0;
};

// Which record file a record goes to ("/logs/" + file + ".kro") and, for a step record, its own
// id (logs_step.id). Left empty, the log draws new ones. A record whose write failed is written
// again under the same name and id: a failed write may have left the file in place, and the
// retry then replaces it instead of adding a second record.
struct RecordName {
    std::string file;
    std::string recordId;
    bool operator==(const RecordName&) const = default;
};

// The header record. `content.diagram` is not read: the diagram reply text goes in verbatim.
struct HeaderRecord {
    LogRun run;
    RecordName identity;
    records::LogContent content;
    std::string jsonDiagram;
};

// One step record. `kind` is the step kind the record is of ("begin", "normal", "instruction",
// "only_choice", "multiple_choice", "decision", "epi", "tool" or "end"). Begin and end records read
// only the run, the kind, stepsId, the times and the author.
struct StepRecord {
    LogRun run;
    RecordName identity;
    StepType kind;
    std::string stepsId;
    std::string name;
    std::string createdAt;
    std::string updatedAt;
    records::LogCreatedBy author;
    // Compact JSON of the step's contents array, or of the one item of a PPE or tool step.
    std::string contentsJson;
    std::vector<std::int32_t> pictograms;      // instruction records
    std::vector<std::string> choices;          // choice records: the selected alternative ids
    std::vector<std::string> evidenceEntries;  // JSON object texts, in capture order
    std::string helpEntries;                   // JSON object texts joined by ","
    std::string notes;
    std::int32_t complianceMark = 0;
    // Decision records.
    std::string rule;
    std::string value1;
    std::string value2;
    std::string valueType;
    std::string inputValue;
    std::int32_t selected = 0;
};

// The status record of a finished run.
struct StatusRecord {
    LogRun run;
    RecordName identity;
    std::string executionTime;  // "[-][d.]hh:mm:ss[.fffffff]"
    std::int32_t complianceOk = 0;
    std::int32_t complianceNotOk = 0;
};

class ExecutionLog {
public:
    virtual ~ExecutionLog() = default;
    // Each call stores one record file, completely, before it returns; an error means nothing of
    // that record is stored.
    virtual Status writeHeader(const HeaderRecord& record) = 0;
    virtual Status writeStep(const StepRecord& record) = 0;
    virtual Status writeStatus(const StatusRecord& record) = 0;
    // A record whose write failed will not be written again (its step was left by Back, or the run
    // by the menu): whatever the failed write may have left under its name goes.
    virtual Status withdraw(const RecordName& /*name*/) { return Ok{}; }
};

}  // namespace tolmo
