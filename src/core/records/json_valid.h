#pragma once
#include <string>
#include <string_view>

#include "core/records/json_text.h"
#include "core/runtime/result.h"

namespace tolmo {

// True when `data`, trimmed of leading and trailing white space, begins with "{" and ends with "}"
// or begins with "[" and ends with "]", and parses as strict JSON (see parseJson). False otherwise.
bool IsValidJson(const std::string& data);

// The parsed value of `data` when IsValidJson(data) holds, so that a caller who reads members
// parses once; an error otherwise.
Result<Json> parseValidJson(const std::string& data);

// `data` without the white space IsValidJson removes at both ends (ASCII and the Unicode spaces).
// A text kept after the test is kept in this form, so that what was tested is what is read again.
std::string_view jsonSpaceTrimmed(std::string_view data);
void trimJsonSpace(std::string& data);

}  // namespace tolmo
