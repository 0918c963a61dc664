/*
 * Walks a JSON text from one string token to the next and swaps the tokens that are values equal
 * to a given text. A token followed by a colon is a member name and is stepped over.
 */
#include "core/records/json_rewrite.h"

#include "core/records/json_text.h"

namespace tolmo {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One past the closing quote of the string token that opens at `open`.
std::size_t tokenEnd(const std::string& text, std::size_t open) {
    // A backslash takes the next character with it, so the inner quote of "a\"b" does not end the
    // token.
    std::size_t at = open + 1;
    while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
    return at < text.size() ? at + 1 : text.size();
}

// Whether the token [open, end) decodes to `value`.
bool reads(const std::string& text, std::size_t open, std::size_t end, const std::string& value) {
    const std::string_view raw(text.data() + open + 1, end - open - 2);
    if (raw.find('\\') == std::string_view::npos) return raw == value;
    const Json decoded = Json::parse(text.begin() + static_cast<std::ptrdiff_t>(open),
                                     text.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
    return decoded.is_string() && decoded.get_ref<const std::string&>() == value;
}

}  // namespace

std::size_t replaceStringValues(std::string& text, const std::string& from, const std::string& to) {
    const std::string written = Json(to).dump(-1, ' ', false, Json::error_handler_t::replace);
    std::size_t replaced = 0;
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        const std::size_t end = tokenEnd(text, at);
        std::size_t next = end;
        while (next < text.size() && isSpace(text[next])) ++next;
        const bool name = next < text.size() && text[next] == ':';
        // The length test comes before reads(), which subtracts both quotes and would wrap around
        // for a lone one.
        if (name || end - at < 2 || !reads(text, at, end, from)) {
            at = end;
            continue;
        }
        text.replace(at, end - at, written);
        // Continues after the new token, so that a `to` equal to `from` is not replaced forever.
        at += written.size();
        ++replaced;
    }
    return replaced;
}

}  // namespace tolmo
