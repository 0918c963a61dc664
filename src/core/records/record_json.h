#pragma once
// Typed reading and writing of records through their field lists.
//
// Reading matches each field to the member of exactly the same name. A member that is absent, or
// of the wrong JSON type, gives the field's empty value: "" for a text, 0 for an integer, an empty
// array, or a nested record with empty fields. Members without a field are ignored.
// - A text field takes only a JSON string.
// - An integer field takes a JSON number with an integral value inside the 32-bit range (12 and
//   12.0 alike), or a string holding such a number in decimal ("12", " -7"); any other number or
//   string, and any other type, gives 0.
// - In an integer array each element is read as an integer field, so a bad element gives 0 and
//   the element count is kept; in a record array each element that is not an object gives an
//   empty record.
// Writing gives compact JSON with the members in field order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/records/json_text.h"
#include "core/records/record_fields.h"
#include "core/records/step_kind.h"
#include "core/runtime/result.h"
#include "core/runtime/text.h"

namespace tolmo {

// The 32-bit integer a node holds, read as an integer field is; nothing where that field would be
// 0 for want of a value (absent, out of range, not a number), so that a caller can refuse it.
std::optional<std::int32_t> int32Of(const Json* node);
// Why such an id is refused, for the diagnostic log: "id 9223372036854775808 is not a 32-bit
// integer" (its text cut short), or "no id".
std::string idNotInteger(const Json* id);

namespace record_json {

void read(std::string& out, const Json* node);
// A text that may be absent: a JSON string, or absent (null) for anything else.
void read(Text& out, const Json* node);
// A step kind: a text field, its kind read with it.
void read(StepType& out, const Json* node);
void read(std::int32_t& out, const Json* node);
void read(std::vector<std::int32_t>& out, const Json* node);
template <Record R>
void read(R& out, const Json* node);
template <Record R>
void read(std::vector<R>& out, const Json* node);

Json write(const std::string& value);
// An absent text is written as null.
Json write(const Text& value);
Json write(const StepType& value);
Json write(std::int32_t value);
Json write(const std::vector<std::int32_t>& value);
template <Record R>
Json write(const R& value);
template <Record R>
Json write(const std::vector<R>& value);

template <Record R>
void read(R& out, const Json* node) {
    out = R{};
    if (!node || !node->is_object()) return;
    std::apply([&](const auto&... f) { (read(out.*(f.member), member(*node, f.name)), ...); }, RecordFields<R>::list);
}

template <Record R>
void read(std::vector<R>& out, const Json* node) {
    out.clear();
    if (!node || !node->is_array()) return;
    out.resize(node->size());
    for (std::size_t i = 0; i < out.size(); ++i) read(out[i], &(*node)[i]);
}

template <Record R>
Json write(const R& value) {
    Json j = Json::object();
    std::apply([&](const auto&... f) { ((j[std::string(f.name)] = write(value.*(f.member))), ...); },
               RecordFields<R>::list);
    return j;
}

template <Record R>
Json write(const std::vector<R>& value) {
    Json j = Json::array();
    for (const R& element : value) j.push_back(write(element));
    return j;
}

}  // namespace record_json

// The record read from a parsed node; a node that is not an object gives an all-empty record.
template <Record R>
R recordFromNode(const Json& node) {
    R r{};
    record_json::read(r, &node);
    return r;
}

// The record read from a JSON text; fails when the text does not parse or is not an object.
template <Record R>
Result<R> tryReadRecord(const std::string& jsonText) {
    Result<Json> json = parseJson(jsonText);
    if (!json) return fail(json.error());
    if (!json->is_object()) return fail("JSON text is not an object");
    return recordFromNode<R>(*json);
}

// The record read from a JSON text; an all-empty record when the text is not a JSON object.
template <Record R>
R readRecord(const std::string& jsonText) {
    Result<R> r = tryReadRecord<R>(jsonText);
    return r ? std::move(r).value() : R{};
}

// The record as a JSON tree, members in field order.
template <Record R>
Json recordToNode(const R& record) {
    return record_json::write(record);
}

// The record as compact JSON text, members in field order.
template <Record R>
std::string writeJson(const R& record) {
    return dumpCompact(record_json::write(record));
}

// How many elements a consumer visits when the reply claims `total_records` and `present` are
// there: never more than either, never negative.
std::size_t visitCount(std::int32_t total_records, std::size_t present);

}  // namespace tolmo
