#pragma once
// The JSON texts of the execution log's records, as stored and as the platform receives them:
// compact, keys in field order, every field present. Fields that hold JSON of their own (the
// diagram, a step's contents, its help and evidence entries) go in as they are.
#include <cstdint>
#include <optional>
#include <string>

#include "core/log/execution_log.h"

namespace tolmo {

std::string headerRecordJson(const HeaderRecord& record);
// `recordId` is the new GUID of this record (logs_step.id).
std::string stepRecordJson(const StepRecord& record, const std::string& recordId);
std::string statusRecordJson(const StatusRecord& record);

// The record label stored with each record, and the prefix of its diagnostic line, by record
// type ("start" for the header, "finish" for the status, else the step kind). Empty for a type
// that has no record.
struct RecordLabel {
    const char* label;
    const char* diagnosticPrefix;
};
RecordLabel recordLabel(const std::string& type);

// A choice id as the record stores it: a decimal 32-bit signed integer, optionally signed and
// surrounded by spaces. Anything else has no value.
std::optional<std::int32_t> choiceValue(const std::string& id);

}  // namespace tolmo
