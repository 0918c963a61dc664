/*
 * Parses a whole text as a signed decimal Int32: trims both ends, takes one optional sign, reads
 * the digits into 64 bits and checks the range last. Empty or partly numeric text gives no value.
 */
#include "core/runtime/decimal.h"

#include <charconv>

namespace tolmo {

namespace {

// A fixed set, independent of the locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<std::int32_t> parseInt32(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus itself, so without this digit test "--5" would pass as 5.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Read with the sign, so that the most negative value fits.
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Refuses trailing characters, as in "12a", and digits beyond 64 bits.
    if (ec != std::errc() || p != end) return std::nullopt;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace tolmo
