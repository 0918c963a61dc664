/*
 * Rewrites a log line in four passes, each taking the text the one before produced: the value
 * after an authorization key, the word after "bearer", the value after a jwt key, and last
 * whatever still has the shape of a token with no key to announce it. Each pass walks the line
 * once, copies what it does not mask and puts a fixed mask in place of the secret. The mask has no
 * base64url character or dot, so the last pass leaves earlier masks as they are. The functions
 * share no state.
 */
#include "core/platform/redact.h"

#include <cctype>
#include <cstddef>
#include <string_view>
#include <vector>

namespace tolmo {

namespace {

constexpr const char* kMask = "***";

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// `i` must not exceed the size of `s`, or the unsigned subtraction wraps round. `word` must be
// given in lower case, since only the text is folded. No word boundary is checked, so "myjwt="
// matches at its "jwt" too.
bool wordAt(std::string_view s, std::size_t i, std::string_view word) {
    if (s.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (lower(s[i + k]) != word[k]) return false;
    return true;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

bool isBase64Url(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// After a key at `i`: an optional closing quote, a separator from `seps`, blanks and an optional
// opening quote. Returns where the value begins, or npos when no separator follows the key.
std::size_t valueStart(std::string_view s, std::size_t i, std::string_view seps) {
    if (i < s.size() && s[i] == '"') ++i;
    while (i < s.size() && isSpace(s[i])) ++i;
    // A key used as a plain word, as in "jwt expired", ends here and stays readable.
    if (i >= s.size() || seps.find(s[i]) == std::string_view::npos) return std::string_view::npos;
    ++i;
    while (i < s.size() && isSpace(s[i])) ++i;
    // Skipped because a quote is also a stop: left in, it would end the value before its first
    // character.
    if (i < s.size() && s[i] == '"') ++i;
    return i;
}

// Masks the value after every occurrence of `key` (followed by a separator from `seps`) up to
// the first character of `stops`.
std::string maskKeyed(std::string_view s, std::string_view key, std::string_view seps, std::string_view stops) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (wordAt(s, i, key)) {
            const std::size_t start = valueStart(s, i + key.size(), seps);
            if (start != std::string_view::npos) {
                std::size_t end = start;
                while (end < s.size() && stops.find(s[end]) == std::string_view::npos) ++end;
                // Key, separator and opening quote are kept, so the line still shows which field
                // was masked. An empty value gets no mask, and the stop character is copied by the
                // next round.
                out.append(s.substr(i, start - i));
                if (end > start) out += kMask;
                i = end;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

std::string maskBearer(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // The length check comes before s[i + 6] is read, so a line that ends in "bearer" is
        // copied as it is.
        if (wordAt(s, i, "bearer") && i + 6 < s.size() && isSpace(s[i + 6])) {
            std::size_t start = i + 6;
            while (start < s.size() && isSpace(s[start])) ++start;
            std::size_t end = start;
            while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])) && s[end] != '"' &&
                   s[end] != ',' && s[end] != '\'')
                ++end;
            out.append(s.substr(i, start - i));
            if (end > start) out += kMask;
            i = end;
            continue;
        }
        out += s[i++];
    }
    return out;
}

// Runs of base64url characters and dots; inside a run, three consecutive dot-separated segments
// of 10 or more characters are a token.
std::string maskTokenShapes(std::string_view s) {
    constexpr std::size_t kMinSegment = 10;
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (!isBase64Url(s[i]) && s[i] != '.') {
            out += s[i++];
            continue;
        }
        std::size_t runEnd = i;
        while (runEnd < s.size() && (isBase64Url(s[runEnd]) || s[runEnd] == '.')) ++runEnd;
        struct Segment {
            std::size_t begin, end;
        };
        std::vector<Segment> segs;
        // Running up to and including runEnd gives a trailing dot its empty last segment: "ab.cd."
        // yields "ab", "cd" and "".
        for (std::size_t b = i; b <= runEnd;) {
            std::size_t e = b;
            while (e < runEnd && s[e] != '.') ++e;
            segs.push_back({b, e});
            b = e + 1;
        }
        std::size_t copied = i;
        for (std::size_t k = 0; k + 2 < segs.size();) {
            auto longEnough = [&](std::size_t n) { return segs[n].end - segs[n].begin >= kMinSegment; };
            if (longEnough(k) && longEnough(k + 1) && longEnough(k + 2)) {
                out.append(s.substr(copied, segs[k].begin - copied));
                out += kMask;
                copied = segs[k + 2].end;
                k += 3;
            } else {
                ++k;
            }
        }
        out.append(s.substr(copied, runEnd - copied));
        i = runEnd;
    }
    return out;
}

}  // namespace

std::string redactSecrets(const std::string& line) {
    // Blanks are not stops here, so the scheme and the token after it go together. For jwt they
    // are, and "?jwt=abc&x=1" becomes "?jwt=***&x=1".
    std::string s = maskKeyed(line, "authorization", ":=", "\"'\r\n,}");
    s = maskBearer(s);
    s = maskKeyed(s, "jwt", ":=", "?&\"' \t\r\n,;}");
    return maskTokenShapes(s);
}

}  // namespace tolmo
