#pragma once
// The general JSON reader: a tree kept in member order, members by name and by index, and the text
// value of any node. Parsing is strict and never throws; nesting is bounded so that hostile input
// cannot exhaust the stack of the recursive walks (dump, copy, comparison).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/records/json_object_map.h"
#include "core/runtime/result.h"

namespace tolmo {

// Members keep their order (the execution log writes them back as they came), and a wide object
// still parses and looks up in linear time.
using Json = nlohmann::basic_json<JsonObjectMap>;

// Deepest nesting of arrays and objects that parseJson accepts.
inline constexpr std::size_t kMaxJsonDepth = 512;
// Levels an execution-log record puts around the revision JSON it embeds: the header's
// content.diagram holds the diagram reply, a help entry in logs_step.helps holds a step's helps.
inline constexpr std::size_t kLogRecordLevels = 2;
// Deepest nesting of a revision's diagram or steps accepted at download, so that every record of
// a run of it still reads back within kMaxJsonDepth.
inline constexpr std::size_t kMaxRevisionJsonDepth = kMaxJsonDepth - kLogRecordLevels;

// Parses one JSON value (any kind). Fails on a syntax error, trailing content, comments, invalid
// UTF-8, a raw NUL byte anywhere, or nesting deeper than kMaxJsonDepth.
Result<Json> parseJson(const std::string& text);

// Whether parseJson(text) gives an object, checked without building it.
bool isJsonObjectText(const std::string& text);

// True when no run of open brackets outside strings goes deeper than `limit`. A quick scan, no parse.
bool nestingWithin(std::string_view text, std::size_t limit);

// The member `name` of an object, or null when the node is not an object or has no such member.
const Json* member(const Json& node, std::string_view name);
const Json* member(const Json* node, std::string_view name);

// The element `index` of an array, or null when the node is not an array or is too short.
const Json* at(const Json& node, std::size_t index);
const Json* at(const Json* node, std::size_t index);

// Element count of an array; 0 for anything else, and for null.
std::size_t elementCount(const Json* node);

// Text value of a node: a string as it is; a number in decimal (an integral value without a
// fraction, e.g. 12.0 gives "12"); "true"/"false"; "null" for null; an object or array as its
// compact JSON; empty when the node is absent.
std::string nodeText(const Json* node);
std::string nodeText(const Json& parent, std::string_view name);

// Compact JSON of a node. Never throws: invalid UTF-8 in strings is written as U+FFFD.
std::string dumpCompact(const Json& node);

}  // namespace tolmo
