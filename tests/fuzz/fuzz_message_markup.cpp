// The message markup of a text the shell draws as styled text (a modal body with a refusal's
// description, a highlighted name). Traps when the result holds a tag other than <b>, </b>,
// <font color="#rrggbb">, </font> and <br>, or an entity other than the five it writes; when its
// tags do not nest; or when what a person reads of it is not the text as written, less the four
// highlight tags.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/message_markup.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_message_markup: %s: %s\n", what, detail.substr(0, 200).c_str());
    std::abort();
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isFontOpener(std::string_view tag) {
    constexpr std::string_view kStart = "<font color=\"#";
    if (tag.size() != kStart.size() + 8 || !tag.starts_with(kStart) || !tag.ends_with("\">")) return false;
    for (std::size_t i = kStart.size(); i < kStart.size() + 6; ++i)
        if (!isHex(tag[i])) return false;
    return true;
}

// What a person reads of the styled text: tags dropped, entities read, breaks as line breaks.
std::string readAs(const std::string& styled) {
    std::string read;
    std::vector<char> open;  // 'b' or 'f'
    std::size_t i = 0;
    while (i < styled.size()) {
        const char c = styled[i];
        if (c == '<') {
            const std::size_t end = styled.find('>', i);
            if (end == std::string::npos) broken("a tag without its end", styled.substr(i));
            const std::string_view tag(styled.data() + i, end + 1 - i);
            if (tag == "<b>") {
                open.push_back('b');
            } else if (isFontOpener(tag)) {
                open.push_back('f');
            } else if (tag == "</b>" || tag == "</font>") {
                if (open.empty() || open.back() != (tag == "</b>" ? 'b' : 'f')) broken("tags do not nest", styled);
                open.pop_back();
            } else if (tag == "<br>") {
                read += '\n';
            } else {
                broken("a tag that is not a highlight", std::string(tag));
            }
            i = end + 1;
        } else if (c == '&') {
            static const std::pair<std::string_view, char> kEntities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
            bool known = false;
            for (const auto& [entity, ch] : kEntities)
                if (std::string_view(styled).substr(i).starts_with(entity)) {
                    read += ch;
                    i += entity.size();
                    known = true;
                    break;
                }
            if (!known) broken("an entity it does not write", styled.substr(i, 12));
        } else if (c == '>' || c == '"') {
            broken("a bare angle or quote", styled);
        } else {
            read += c;
            ++i;
        }
    }
    if (!open.empty()) broken("tags left open", styled);
    return read;
}

// The text as written, less the four highlight tags, with "\r\n" and a lone "\r" as line breaks.
std::string asWritten(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<b>")) {
            i += 3;
        } else if (rest.starts_with("</b>")) {
            i += 4;
        } else if (rest.starts_with("</color>")) {
            i += 8;
        } else if (rest.size() >= 9 && rest[0] == '<' && rest[1] == '#' && rest[8] == '>' && isHex(rest[2]) &&
                   isHex(rest[3]) && isHex(rest[4]) && isHex(rest[5]) && isHex(rest[6]) && isHex(rest[7])) {
            i += 9;
        } else if (rest.starts_with("\r\n")) {
            out += '\n';
            i += 2;
        } else {
            out += rest[0] == '\r' ? '\n' : rest[0];
            ++i;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string styled = tolmo::messageMarkup(text);
    if (readAs(styled) != asWritten(text)) broken("not read as written", text);
    return 0;
}
