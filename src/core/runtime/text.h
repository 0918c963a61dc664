#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolmo {

// A text that may be absent (null), as the session and the record files keep it.
using Text = std::optional<std::string>;

inline const std::string& orEmpty(const Text& t) {
    static const std::string empty;
    return t ? *t : empty;
}

// The number of characters (code points) of UTF-8 text: every byte but the continuation bytes.
inline std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace tolmo
