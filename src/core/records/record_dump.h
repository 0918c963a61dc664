#pragma once
// A readable JSON form of record files, for inspecting and making them by hand:
//   {"type":"Instruction","fields":{"option":"YES"}}
// Fields appear in file order; an absent text is null, an integer a JSON number.
#include <string>
#include <string_view>

#include "core/records/nrbf_record.h"
#include "core/runtime/bytes.h"
#include "core/runtime/result.h"

namespace tolmo {

// Decodes a record file holding any of the five local record types.
Result<nrbf::ClassRecord> decodeAnyLocalRecord(const Bytes& bytes);

// The record as one line of JSON. Bytes that are not UTF-8 show as U+FFFD.
std::string recordToJsonText(const nrbf::ClassRecord& record);

// Encodes a record of type `type` from JSON text: either the "fields" object alone or a whole
// dump object (whose "type" must then be `type`). Every field must be present with its type
// (integer within Int32, string or null); unknown fields are an error.
Result<Bytes> encodeRecordFromJsonText(std::string_view type, const std::string& jsonText);

}  // namespace tolmo
