/*
 * Plain value types for the log's JSON, each paired with a compile-time field list that ties a key
 * string to a member pointer. The types nest by value: a header holds its content, the content
 * holds its two user blocks, and a step record holds a list of evidences. The lists are
 * specialisations of a template in tolmo, so they cannot be written inside tolmo::records; that
 * namespace is closed first and tolmo reopened. A member added to a struct must also be added to
 * its list, because nothing here checks that the two agree.
 */
#pragma once
// Records of the execution log as JSON: the header and status records, the evidence entries and
// what the synchronisation reads of a step record (its evidences). A step record itself is written
// from the engine's values by its own field list (log/log_record_text.cpp). They live in
// tolmo::records because `Status` is also the name of the runtime's result type.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/record_fields.h"

namespace tolmo::records {

// Used both by LogContent and by each Evidences entry, so a change of fields here alters two
// places in the JSON.
struct LogCreatedBy {
    std::int32_t id = 0;
    std::string name;
    std::string email;
    bool operator==(const LogCreatedBy&) const = default;
};

// Has the same fields as LogCreatedBy but is a separate type, so one cannot be assigned to the
// other by mistake and each needs its own field list.
struct LogUpdatedBy {
    std::int32_t id = 0;
    std::string name;
    std::string email;
    bool operator==(const LogUpdatedBy&) const = default;
};

// Texts are std::string and not the nullable Text, so a missing text and an empty one look the
// same here, and a number that was never set reads as 0. `processes_name` and `name` are two
// separate keys.
struct LogContent {
    std::string type;
    std::int32_t processes_id = 0;
    std::int32_t compliance_check = 0;
    std::string processes_name;
    std::int32_t processes_revisions_id = 0;
    std::int32_t processes_status_id = 0;
    std::string processes_status_name;
    std::string diagram;
    std::string duration;
    std::string customers_processes_id;
    std::string name;
    std::int32_t assets_id = 0;
    std::string assets_name;
    std::int32_t processes_types_id = 0;
    std::string created_at;
    LogCreatedBy created_by;
    std::string updated_at;
    LogUpdatedBy updated_by;
    std::int32_t customers_id = 0;
    bool operator==(const LogContent&) const = default;
};

// Shares its first two fields, `log_type` and `id`, with LogSteps2 and Status; what differs is the
// payload that follows.
struct LogHeader {
    std::string log_type;
    std::string id;
    LogContent content;
    bool operator==(const LogHeader&) const = default;
};

struct ContentStep {
    std::string json;
    bool operator==(const ContentStep&) const = default;
};

// One evidence entry, with its own creator block, held by value in LogStep2's vector.
struct Evidences {
    std::string id;
    std::string evidence_type;
    std::string created_at;
    LogCreatedBy created_by;
    std::string url;
    bool operator==(const Evidences&) const = default;
};

// A stored step record as the synchronisation reads it: its evidence entries only.
struct LogStep2 {
    // Empty by default, so a step without evidences is an ordinary value and needs no special
    // case.
    std::vector<Evidences> evidences;
    bool operator==(const LogStep2&) const = default;
};

// The envelope around LogStep2: the entries sit two levels down, at `logs_step.evidences`.
struct LogSteps2 {
    std::string log_type;
    std::string id;
    LogStep2 logs_step;
    bool operator==(const LogSteps2&) const = default;
};

// Within tolmo::records the plain name `Status` means this struct and hides the runtime's. Its
// `content` is a text, while the `content` of LogHeader is a nested LogContent.
struct Status {
    std::string log_type;
    std::string id;
    std::string content;
    std::int32_t paused_time = 0;
    std::string execution_time;
    std::int32_t compliance_check_ok = 0;
    std::int32_t compliance_check_nok = 0;
    bool operator==(const Status&) const = default;
};

}  // namespace tolmo::records

namespace tolmo {

// The entries have different types, as each carries a pointer to a member of its own type, hence a
// tuple and not an array.
template <>
struct RecordFields<records::LogCreatedBy> {
    using R = records::LogCreatedBy;
    static constexpr auto list = std::tuple{field("id", &R::id), field("name", &R::name), field("email", &R::email)};
};

// The keys match those of LogCreatedBy, but the member pointers belong to another class, so that
// list cannot be reused.
template <>
struct RecordFields<records::LogUpdatedBy> {
    using R = records::LogUpdatedBy;
    static constexpr auto list = std::tuple{field("id", &R::id), field("name", &R::name), field("email", &R::email)};
};

template <>
struct RecordFields<records::LogContent> {
    using R = records::LogContent;
    // `created_by` and `updated_by` are records themselves, each with its own list above. The
    // entries follow the struct's declaration order; keep the two in step, so that a forgotten
    // member is easy to spot.
    static constexpr auto list = std::tuple{field("type", &R::type),
                                            field("processes_id", &R::processes_id),
                                            field("compliance_check", &R::compliance_check),
                                            field("processes_name", &R::processes_name),
                                            field("processes_revisions_id", &R::processes_revisions_id),
                                            field("processes_status_id", &R::processes_status_id),
                                            field("processes_status_name", &R::processes_status_name),
                                            field("diagram", &R::diagram),
                                            field("duration", &R::duration),
                                            field("customers_processes_id", &R::customers_processes_id),
                                            field("name", &R::name),
                                            field("assets_id", &R::assets_id),
                                            field("assets_name", &R::assets_name),
                                            field("processes_types_id", &R::processes_types_id),
                                            field("created_at", &R::created_at),
                                            field("created_by", &R::created_by),
                                            field("updated_at", &R::updated_at),
                                            field("updated_by", &R::updated_by),
                                            field("customers_id", &R::customers_id)};
};

template <>
struct RecordFields<records::LogHeader> {
    using R = records::LogHeader;
    static constexpr auto list =
        std::tuple{field("log_type", &R::log_type), field("id", &R::id), field("content", &R::content)};
};

// A list of one entry is still a tuple, so code that walks `list` can treat this type like the
// others.
template <>
struct RecordFields<records::ContentStep> {
    using R = records::ContentStep;
    static constexpr auto list = std::tuple{field("json", &R::json)};
};

template <>
struct RecordFields<records::Evidences> {
    using R = records::Evidences;
    static constexpr auto list =
        std::tuple{field("id", &R::id), field("evidence_type", &R::evidence_type), field("created_at", &R::created_at),
                   field("created_by", &R::created_by), field("url", &R::url)};
};

template <>
struct RecordFields<records::LogStep2> {
    using R = records::LogStep2;
    // The element type, Evidences, has its own list, so this one names only the vector.
    static constexpr auto list = std::tuple{field("evidences", &R::evidences)};
};

template <>
struct RecordFields<records::LogSteps2> {
    using R = records::LogSteps2;
    static constexpr auto list =
        std::tuple{field("log_type", &R::log_type), field("id", &R::id), field("logs_step", &R::logs_step)};
};

// The type is qualified as records::Status, since the plain name in tolmo would be the runtime's
// result type.
template <>
struct RecordFields<records::Status> {
    using R = records::Status;
    static constexpr auto list = std::tuple{field("log_type", &R::log_type),
                                            field("id", &R::id),
                                            field("content", &R::content),
                                            field("paused_time", &R::paused_time),
                                            field("execution_time", &R::execution_time),
                                            field("compliance_check_ok", &R::compliance_check_ok),
                                            field("compliance_check_nok", &R::compliance_check_nok)};
};

}  // namespace tolmo
