#include "core/records/json_valid.h"

#include <cstddef>
#include <string_view>

#include "core/records/json_text.h"

namespace tolmo {

namespace {

// Length of the white-space character that starts at `i`, or 0. ASCII white space and the Unicode
// white space characters most often met around pasted or scanned text.
std::size_t spaceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const std::size_t left = s.size() - i;
    switch (s[i]) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
            return 1;
        default:
            break;
    }
    if (left >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;  // NEL, NBSP
    if (left >= 3) {
        const unsigned c0 = b(0), c1 = b(1), c2 = b(2);
        if (c0 == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
        if (c0 == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF))
            return 3;                                          // U+2000-200A, 2028, 2029, 202F
        if (c0 == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
        if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
    }
    return 0;
}

// Length of the white-space character that ends just before `end`, or 0.
std::size_t spaceBefore(std::string_view s, std::size_t end) {
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        if (spaceAt(s.substr(0, end), end - len) == len) return len;
    }
    return 0;
}

}  // namespace

std::string_view jsonSpaceTrimmed(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const std::size_t n = spaceAt(s, begin);
        if (n == 0) break;
        begin += n;
    }
    std::size_t end = s.size();
    while (end > begin) {
        const std::size_t n = spaceBefore(s.substr(begin), end - begin);
        if (n == 0) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

void trimJsonSpace(std::string& data) {
    const std::string_view t = jsonSpaceTrimmed(data);
    if (t.size() == data.size()) return;
    const std::size_t begin = static_cast<std::size_t>(t.data() - data.data());
    data.erase(begin + t.size());
    data.erase(0, begin);
}

Result<Json> parseValidJson(const std::string& data) {
    const std::string_view t = jsonSpaceTrimmed(data);
    if (t.size() < 2) return fail("not a JSON object or array");
    const bool object = t.front() == '{' && t.back() == '}';
    const bool array = t.front() == '[' && t.back() == ']';
    if (!object && !array) return fail("not a JSON object or array");
    // Beginning with "[" and parsing whole, the value can only be an array; with "{", an object.
    // Text without spaces around it is parsed where it is, not copied.
    return t.size() == data.size() ? parseJson(data) : parseJson(std::string(t));
}

bool IsValidJson(const std::string& data) {
    return parseValidJson(data).ok();
}

}  // namespace tolmo
