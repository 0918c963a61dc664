#include "core/session/process_deep_link_mngr.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <variant>

#include "core/platform/diagnostic_log.h"
#include "core/platform/links.h"
#include "core/session/config.h"
#include "core/session/session_fields.h"

namespace tolmo {

namespace {

// Every occurrence of `what` taken out, left to right in one pass.
std::string removeAll(const std::string& s, const std::string& what) {
    // Text before and after each match is kept; "jwt=abc" without "jwt=" gives "abc". Matches
    // formed by joining the remains are not removed again.
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, from)) {
        out.append(s, from, at - from);
        from = at + what.size();
    }
    out.append(s, from, std::string::npos);
    return out;
}

// The whole text must be a number that fits 32 bits: "+7" gives 7 and "-7" gives -7, while "",
// "7x", " 7" and "2147483648" give nothing.
std::optional<std::int32_t> toInt32(const std::string& s) {
    std::int32_t v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // One sign at most: "+-1" is no number.
    if (b != e && *b == '+') ++b;
    // from_chars takes a minus but no plus, so the plus is skipped by hand; a minus right after it
    // must be refused here or from_chars would accept it.
    if (b == e || (b != s.data() && *b == '-')) return std::nullopt;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

std::optional<bool> toBool(const std::string& s) {
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII text can be.
    for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// Stores a link value in the field; false, and the field kept, when the value does not convert.
bool assign(Text& field, const std::string& value) {
    field = value;
    return true;
}
bool assign(std::int32_t& field, const std::string& value) {
    const auto v = toInt32(value);
    if (v) field = *v;
    return v.has_value();
}
bool assign(bool& field, const std::string& value) {
    const auto v = toBool(value);
    if (v) field = *v;
    return v.has_value();
}

// The link field whose key text ("key=") a part holds; the fields tested first are tried before
// the others, then the list's order: the first found wins.
const SessionField* fieldOfPart(const std::string& part) {
    for (const bool first : {true, false}) {
        for (const SessionField& f : kSessionFields) {
            if (!f.has(kInLink) || f.has(kTestedFirst) != first) continue;
            if (part.find(std::string(f.key) + '=') != std::string::npos) return &f;
        }
    }
    return nullptr;
}

bool isField(const SessionField& f, Text Config::*member) {
    const auto* m = std::get_if<Text Config::*>(&f.member);
    return m && *m == member;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> tokenBytes(std::string_view link) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    const std::string key = std::string(sessionTokenField().key) + '=';
    for (std::size_t start = 0; start <= link.size();) {
        const std::size_t end = std::min(link.find('?', start), link.size());
        const std::string_view part = link.substr(start, end - start);
        if (part.find(key) != std::string_view::npos) {
            // The receiver takes the part with every key text removed: all the rest is token.
            for (std::size_t from = 0; from < part.size();) {
                const std::size_t at = std::min(part.find(key, from), part.size());
                if (at > from) ranges.emplace_back(start + from, start + at);
                from = at + key.size();
            }
        }
        start = end + 1;
    }
    return ranges;
}

std::string urlOrigin(const std::string& url) {
    const auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    std::string out;
    for (std::size_t i = 0; i < sep; ++i)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
    out += "://";
    std::size_t end = url.find_first_of("/?#", sep + 3);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(sep + 3, end - sep - 3);
    // Credentials before "@" are not part of the origin.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    for (char c : authority) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

std::string applyHandOverLink(Config& config, const std::string& url) {
    std::string applied;
    const Text oldLink = config.link;
    bool linkSeen = false;
    bool jwtSeen = false;

    std::size_t start = 0;
    bool first = true;
    while (start <= url.size()) {
        std::size_t end = url.find('?', start);
        if (end == std::string::npos) end = url.size();
        const std::string part = url.substr(start, end - start);
        start = end + 1;
        if (first) {  // scheme and "mylink"
            first = false;
            if (end == url.size()) break;
            continue;
        }
        if (const SessionField* found = fieldOfPart(part)) {
            const std::string keyText = std::string(found->key) + '=';
            const std::string value = removeAll(part, keyText);
            const bool ok = std::visit([&](auto member) { return assign(config.*member, value); }, found->member);
            linkSeen = linkSeen || isField(*found, &Config::link);
            jwtSeen = jwtSeen || found->has(kToken);
            if (!applied.empty()) applied += ' ';
            applied += found->key;
            if (!ok) applied += "(ignored)";
        }
        if (end == url.size()) break;
    }

    // A link that moves the platform address to another origin without a new token would hand
    // the token already held to that address: drop it, a new session must be handed over.
    if (linkSeen && !jwtSeen && config.jwt && !config.jwt->empty() &&
        urlOrigin(orEmpty(config.link)) != urlOrigin(orEmpty(oldLink))) {
        config.jwt.reset();
        applied += applied.empty() ? "token-dropped" : " token-dropped";
    }
    return applied;
}

ProcessDeepLinkMngr::ProcessDeepLinkMngr(Links* links, Config& config, DiagnosticLog* log)
    : links_(links), config_(config), log_(log) {
    if (links_) {
        links->onDeepLinkActivated([this](const std::string& url) { onDeepLinkActivated(url); });
        const std::string launch = links->launchLink();
        if (!launch.empty()) onDeepLinkActivated(launch);
    }
}

ProcessDeepLinkMngr::~ProcessDeepLinkMngr() {
    if (links_) links_->onDeepLinkActivated(nullptr);
}

void ProcessDeepLinkMngr::onDeepLinkActivated(const std::string& url) {
    const std::string keys = applyHandOverLink(config_, url);
    if (log_) log_->log("deep link: " + (keys.empty() ? std::string("no parameters") : keys));
}

}  // namespace tolmo
