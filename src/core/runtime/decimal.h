#pragma once
// Decimal integers read from texts the module did not write itself (file names, session fields).
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolmo {

// A 32-bit decimal integer: optional white space around it, at most one sign, digits only in
// between. Anything else, an empty text or a value out of range gives nothing.
std::optional<std::int32_t> parseInt32(std::string_view text);

}  // namespace tolmo
