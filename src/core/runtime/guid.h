#pragma once
#include <string>

namespace tolmo {

// A new random GUID text: 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
std::string newGuid();
// Whether `text` has exactly that form.
bool isGuidText(const std::string& text);

}  // namespace tolmo
