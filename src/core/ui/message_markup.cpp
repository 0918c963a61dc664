#include "core/ui/message_markup.h"

#include <vector>

namespace tolmo {

namespace {

enum class Tag { Bold, Colour };

struct Open {
    Tag tag;
    std::string opener;  // as written into the result, to open it again
};

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "<#rrggbb>" at the start of `s`.
bool isColourTag(std::string_view s) {
    if (s.size() < 9 || s[0] != '<' || s[1] != '#' || s[8] != '>') return false;
    for (std::size_t i = 2; i < 8; ++i)
        if (!isHex(s[i])) return false;
    return true;
}

const char* closerOf(Tag tag) {
    return tag == Tag::Bold ? "</b>" : "</font>";
}

// Closes the innermost open tag of this kind; those opened after it are closed before it and
// opened again after it.
void close(Tag tag, std::vector<Open>& open, std::string& out) {
    std::size_t at = open.size();
    while (at > 0 && open[at - 1].tag != tag) --at;
    if (at == 0) return;
    for (std::size_t i = open.size(); i > at; --i) out += closerOf(open[i - 1].tag);
    out += closerOf(tag);
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(at - 1));
    for (std::size_t i = at - 1; i < open.size(); ++i) out += open[i].opener;
}

}  // namespace

std::string messageMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::vector<Open> open;
    bool blank = true;  // at the start of a line or after a space
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<b>")) {
            open.push_back({Tag::Bold, "<b>"});
            out += "<b>";
            i += 3;
        } else if (rest.starts_with("</b>")) {
            close(Tag::Bold, open, out);
            i += 4;
        } else if (isColourTag(rest)) {
            std::string opener = "<font color=\"#";
            opener.append(rest.substr(2, 6));
            opener += "\">";
            out += opener;
            open.push_back({Tag::Colour, std::move(opener)});
            i += 9;
        } else if (rest.starts_with("</color>")) {
            close(Tag::Colour, open, out);
            i += 8;
        } else {
            const char c = text[i++];
            const bool wasBlank = blank;
            blank = c == ' ' || c == '\n' || c == '\r';
            switch (c) {
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '&':
                    out += "&amp;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\n':
                    out += "<br>";
                    break;
                case ' ':
                    // Styled text folds a run of spaces into one and drops one that starts a line:
                    // those are kept as written.
                    out += wasBlank ? "&nbsp;" : " ";
                    break;
                case '\r':
                    // "\r\n" is one line break; a lone one is one too.
                    if (i >= text.size() || text[i] != '\n') out += "<br>";
                    break;
                default:
                    out += c;
            }
        }
    }
    while (!open.empty()) {
        out += closerOf(open.back().tag);
        open.pop_back();
    }
    return out;
}

}  // namespace tolmo
