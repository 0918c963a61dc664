/*
 * Holds the two replies as plain value records and binds their members to JSON names. GetSteps
 * holds Steps, which hold their process, helps and contents; GetDiagram holds a Diagram of nodes,
 * which hold their targets. A RecordFields specialization for each record pairs names with
 * members. A new member needs both its declaration and an entry in that list, and nothing here
 * checks that the two agree.
 */
#pragma once
// Records of a revision's steps reply and diagram reply.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/record_fields.h"
#include "core/records/step_kind.h"

namespace tolmo::records {

// The id is a number here, unlike the string ids of the other records. Defined before Steps, which
// holds it by value and so needs the complete type.
struct ProcessData {
    std::int32_t id = 0;
    std::string name;
    bool operator==(const ProcessData&) const = default;
};

struct Helps {
    std::string id;
    std::string type;
    std::string title;
    std::string url;
    std::int32_t position = 0;
    std::string content_short;
    std::string content_long;
    bool operator==(const Helps&) const = default;
};

// Has the members of Helps plus name and information. The two are unrelated types with their own
// field lists, so a change to a shared member has to be made in both.
struct Contents {
    std::string id;
    std::string type;
    std::string title;
    std::string name;
    std::string url;
    std::int32_t position = 0;
    std::string content_short;
    std::string content_long;
    std::string information;
    bool operator==(const Contents&) const = default;
};

struct Steps {
    std::string id;
    std::string name;
    std::string title;
    // Compared by text, not by kind: "foo" and "bar" both read as Unknown, yet steps that differ
    // only in this are unequal.
    StepType steps_type;
    std::string evidence;
    std::string target;
    std::string rule;
    std::string value_1;
    std::string value_2;
    std::string value_type;
    std::vector<std::int32_t> pictograms;
    std::string content;
    // The field list quotes this same spelling; that string has to match the JSON, while the
    // member's own name does not.
    std::int32_t permited_input = 0;
    ProcessData process;
    std::vector<Helps> helps;
    std::vector<Contents> contents;
    // Vectors compare in order, so the same helps in another order make two steps unequal.
    bool operator==(const Steps&) const = default;
};

struct GetSteps {
    std::string result;
    // A number of its own: nothing here ties it to steps.size().
    std::int32_t total_records = 0;
    std::vector<Steps> steps;
    bool operator==(const GetSteps&) const = default;
};

struct Targets {
    std::string id;
    std::string caption;
    bool operator==(const Targets&) const = default;
};

struct StepsDiagram {
    std::string id;
    // The kind sits under "type" here and under "steps_type" in Steps; both are StepType, so both
    // go through stepKindOf.
    StepType type;
    std::string title;
    std::vector<Targets> targets;
    bool operator==(const StepsDiagram&) const = default;
};

// A record of its own because the diagram reply nests its nodes one level down, as "steps" inside
// "diagram", while GetSteps has "steps" at the top.
struct Diagram {
    std::vector<StepsDiagram> steps;
    bool operator==(const Diagram&) const = default;
};

struct GetDiagram {
    std::string result;
    Diagram diagram;
    bool operator==(const GetDiagram&) const = default;
};

}  // namespace tolmo::records

namespace tolmo {

// The specializations stand in tolmo, the template's own namespace, so tolmo::records is closed
// first. Each must be declared before code first uses RecordFields for its record.
template <>
struct RecordFields<records::ProcessData> {
    using R = records::ProcessData;
    // A tuple can hold pointers to members of different types, here an int32_t and a string, which
    // an array could not.
    static constexpr auto list = std::tuple{field("id", &R::id), field("name", &R::name)};
};

template <>
struct RecordFields<records::Helps> {
    using R = records::Helps;
    static constexpr auto list = std::tuple{field("id", &R::id),
                                            field("type", &R::type),
                                            field("title", &R::title),
                                            field("url", &R::url),
                                            field("position", &R::position),
                                            field("content_short", &R::content_short),
                                            field("content_long", &R::content_long)};
};

template <>
struct RecordFields<records::Contents> {
    using R = records::Contents;
    static constexpr auto list = std::tuple{field("id", &R::id),
                                            field("type", &R::type),
                                            field("title", &R::title),
                                            field("name", &R::name),
                                            field("url", &R::url),
                                            field("position", &R::position),
                                            field("content_short", &R::content_short),
                                            field("content_long", &R::content_long),
                                            field("information", &R::information)};
};

template <>
struct RecordFields<records::Steps> {
    using R = records::Steps;
    // The process, helps and contents entries point to members that are records themselves; their
    // inner names are in the lists above.
    static constexpr auto list = std::tuple{field("id", &R::id),
                                            field("name", &R::name),
                                            field("title", &R::title),
                                            field("steps_type", &R::steps_type),
                                            field("evidence", &R::evidence),
                                            field("target", &R::target),
                                            field("rule", &R::rule),
                                            field("value_1", &R::value_1),
                                            field("value_2", &R::value_2),
                                            field("value_type", &R::value_type),
                                            field("pictograms", &R::pictograms),
                                            field("content", &R::content),
                                            field("permited_input", &R::permited_input),
                                            field("process", &R::process),
                                            field("helps", &R::helps),
                                            field("contents", &R::contents)};
};

template <>
struct RecordFields<records::GetSteps> {
    using R = records::GetSteps;
    static constexpr auto list =
        std::tuple{field("result", &R::result), field("total_records", &R::total_records), field("steps", &R::steps)};
};

template <>
struct RecordFields<records::Targets> {
    using R = records::Targets;
    static constexpr auto list = std::tuple{field("id", &R::id), field("caption", &R::caption)};
};

template <>
struct RecordFields<records::StepsDiagram> {
    using R = records::StepsDiagram;
    static constexpr auto list = std::tuple{field("id", &R::id), field("type", &R::type), field("title", &R::title),
                                            field("targets", &R::targets)};
};

template <>
struct RecordFields<records::Diagram> {
    using R = records::Diagram;
    static constexpr auto list = std::tuple{field("steps", &R::steps)};
};

template <>
struct RecordFields<records::GetDiagram> {
    using R = records::GetDiagram;
    static constexpr auto list = std::tuple{field("result", &R::result), field("diagram", &R::diagram)};
};

}  // namespace tolmo
