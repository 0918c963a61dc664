#pragma once
#include <string>

namespace tolmo {

// True when `data`, trimmed of leading and trailing white space, begins with "{" and ends with "}"
// or begins with "[" and ends with "]", and parses as strict JSON (see parseJson). False otherwise.
bool IsValidJson(const std::string& data);

}  // namespace tolmo
