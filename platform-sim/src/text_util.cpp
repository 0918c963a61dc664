/*
 * Parses, matches and formats short texts for the rest of the program. The functions share no
 * mutable state and depend on their arguments alone, except utcNow, which reads the clock. The two
 * parsers answer malformed input with nullopt rather than a partial value. Letters are compared by
 * ASCII range, byte by byte, so the locale plays no part.
 */
#include "text_util.h"

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>

namespace tolmo::sim {

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first foreign character: "4x" yields 4 with ptr on the 'x', so ptr
    // has to reach the end. Overflow shows up in ec.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

bool globMatch(std::string_view pattern, std::string_view text) {
    // Iterative matcher with one backtrack point: linear in practice, no recursion.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        // Tested before equality, so a '*' in the pattern stays a wildcard even where the text has
        // a '*' too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // The last star takes one more character and matching resumes behind it. With "a*c" on
            // "abcc", the star first takes "b", then "bc", and the final 'c' matches.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::optional<std::string> decodeBase64(std::string_view text) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        std::array<int, 4> v{};
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only in the last group, only at its end.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++pad;
                v[k] = 0;
                continue;
            }
            // A digit after padding, as in "TQ=A", is refused.
            if (pad > 0) return std::nullopt;
            auto pos = kAlphabet.find(c);
            if (pos == std::string_view::npos) return std::nullopt;
            v[k] = static_cast<int>(pos);
        }
        // Four 6-bit values make 24 bits, and each '=' drops one byte: "TWE=" gives 0x4D6100, of
        // which "Ma" is kept.
        uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<char>(n >> 16));
        if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xff));
        if (pad < 1) out.push_back(static_cast<char>(n & 0xff));
    }
    return out;
}

std::string encodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 127 index kHex correctly: 0xC3 becomes "%C3".
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '~' || c == '/';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

bool containsNoCase(std::string_view haystack, std::string_view needle) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (needle.size() > haystack.size()) return false;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(haystack[i + k]) == lower(needle[k])) ++k;
        // An empty needle succeeds at once, even in an empty haystack.
        if (k == needle.size()) return true;
    }
    return false;
}

std::string maskToken(std::string_view token) {
    if (token.empty()) return "none";
    // Under 12 bytes only the length is shown, since four characters would be a large share of the
    // token.
    std::string shown = token.size() >= 12 ? std::string(token.substr(0, 4)) : std::string();
    return shown + "…(" + std::to_string(token.size()) + " chars)";
}

std::string utcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r fills the local tm, where gmtime would use a buffer shared between threads.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace tolmo::sim
