#pragma once
#include <optional>
#include <string>

namespace tolmo {

// A text that may be absent (null), as the session and the record files keep it.
using Text = std::optional<std::string>;

inline const std::string& orEmpty(const Text& t) {
    static const std::string empty;
    return t ? *t : empty;
}

}  // namespace tolmo
