/*
 * Makes a summary from a saved process and turns it into JSON bytes and back. Two tables pair each
 * JSON key with a member, and encoding and decoding both loop over them, so whatever one writes
 * the other requires. summaryOf copies member by member instead, so a new field needs a line there
 * as well as a table row.
 */
#include "core/records/process_summary.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/records/record_files.h"

namespace tolmo {

namespace {

// The summary's fields, listed once for both directions.
struct IntField {
    const char* key;
    std::int32_t ProcessSummary::*member;
};
struct TextField {
    const char* key;
    std::string ProcessSummary::*member;
};
// The keys are the stored format: after a rename or an added row, summaries already on disk fail
// to decode.
constexpr IntField kInts[] = {
    {"id", &ProcessSummary::processId},
    {"type", &ProcessSummary::processProcessesTypesId},
};
constexpr TextField kTexts[] = {
    {"name", &ProcessSummary::processName},
    {"createdAt", &ProcessSummary::processRevisionsCreatedAt},
    {"updatedAt", &ProcessSummary::processRevisionsUpdatedAt},
    {"createdBy", &ProcessSummary::processRevisionsCreatedByUserName},
    {"updatedBy", &ProcessSummary::processRevisionsUpdatedByUserName},
};

}  // namespace

ProcessSummary summaryOf(const ProcessSave& s) {
    ProcessSummary out;
    out.processId = s.processId;
    out.processName = orEmpty(s.processName);
    out.processProcessesTypesId = s.processProcessesTypesId;
    out.processRevisionsCreatedAt = orEmpty(s.processRevisionsCreatedAt);
    out.processRevisionsUpdatedAt = orEmpty(s.processRevisionsUpdatedAt);
    out.processRevisionsCreatedByUserName = orEmpty(s.processRevisionsCreatedByUserName);
    out.processRevisionsUpdatedByUserName = orEmpty(s.processRevisionsUpdatedByUserName);
    return out;
}

std::string encodeSummary(const ProcessSummary& summary) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const IntField& f : kInts) j[f.key] = summary.*f.member;
    for (const TextField& f : kTexts) j[f.key] = summary.*f.member;
    // The replace handler writes U+FFFD for bytes that are not UTF-8; the default handler would
    // throw on them.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Result<ProcessSummary> decodeSummary(const std::string& bytes) {
    // With exceptions off, a parse failure gives a discarded value, which is not an object and so
    // ends in the same error as an array would.
    const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (!j.is_object()) return fail("summary is not a JSON object");
    ProcessSummary out;
    for (const IntField& f : kInts) {
        const auto it = j.find(f.key);
        // Stricter than a record's integer field: 7 is accepted, but 7.0 and "7" are refused.
        if (it == j.end() || !it->is_number_integer()) return fail(std::string("summary has no number ") + f.key);
        // Read at 64 bits so that 2147483648 reaches the range test instead of being cut to 32
        // bits first.
        const auto v = it->get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return fail(std::string("summary's ") + f.key + " is out of range");
        out.*f.member = static_cast<std::int32_t>(v);
    }
    for (const TextField& f : kTexts) {
        const auto it = j.find(f.key);
        if (it == j.end() || !it->is_string()) return fail(std::string("summary has no text ") + f.key);
        out.*f.member = it->get<std::string>();
    }
    return out;
}

std::string processSummaryPath(std::int32_t processId) {
    return std::string(kProcessDir) + "/" + std::to_string(processId) + kSummaryExtension;
}

}  // namespace tolmo
