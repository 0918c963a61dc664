#pragma once
// What the saved-process lists show of a saved process, kept beside its record file as
// "/process/ID.summary" (a small JSON object), so that a list never reads the steps.
#include <cstdint>
#include <string>

#include "core/records/local_records.h"
#include "core/runtime/result.h"

namespace tolmo {

inline constexpr const char* kSummaryExtension = ".summary";
// A summary is a few hundred bytes; a bigger file is no summary.
inline constexpr std::uint64_t kMaxSummaryBytes = std::uint64_t{64} * 1024;

struct ProcessSummary {
    std::int32_t processId = 0;
    std::string processName;
    std::int32_t processProcessesTypesId = 0;
    std::string processRevisionsCreatedAt;
    std::string processRevisionsUpdatedAt;
    std::string processRevisionsCreatedByUserName;
    std::string processRevisionsUpdatedByUserName;
};

ProcessSummary summaryOf(const ProcessSave& saved);
std::string encodeSummary(const ProcessSummary& summary);
// An error for anything but an object with the id as a number and the texts as texts.
Result<ProcessSummary> decodeSummary(const std::string& bytes);
// "/process/7.summary"
std::string processSummaryPath(std::int32_t processId);

}  // namespace tolmo
