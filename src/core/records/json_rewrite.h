#pragma once
// Edits of a JSON text that keep the rest of it byte for byte.
#include <cstddef>
#include <string>

namespace tolmo {

// Replaces every string value of `text` (member names stay) that reads `from` once its escapes are
// decoded by the JSON string of `to`. `text` must be valid JSON. Returns how many were replaced;
// a part of a longer string is never touched.
std::size_t replaceStringValues(std::string& text, const std::string& from, const std::string& to);

}  // namespace tolmo
