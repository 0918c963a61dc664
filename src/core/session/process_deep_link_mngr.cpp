#include "core/session/process_deep_link_mngr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "core/platform/diagnostic_log.h"
#include "core/platform/links.h"
#include "core/session/config.h"

namespace tolmo {

ProcessDeepLinkMngr* ProcessDeepLinkMngr::Instance = nullptr;

namespace {

enum class Key {
    client,
    language,
    link,
    jwt,
    user_id,
    user_name,
    user_email,
    customer_id,
    customer_name,
    device_id,
    session_id,
    ambient,
    arSupport,
    fromLogin,
    modules,
    json_alerts
};

struct KeyText {
    Key key;
    const char* text;
};

// In the order the receiver tests them: the first key text found in a part wins.
constexpr std::array<KeyText, 16> kKeys{{
    {Key::client, "client="},
    {Key::language, "language="},
    {Key::link, "link="},
    {Key::jwt, "jwt="},
    {Key::user_id, "user_id="},
    {Key::user_name, "user_name="},
    {Key::user_email, "user_email="},
    {Key::customer_id, "customer_id="},
    {Key::customer_name, "customer_name="},
    {Key::device_id, "device_id="},
    {Key::session_id, "session_id="},
    {Key::ambient, "ambient="},
    {Key::arSupport, "arSupport="},
    {Key::fromLogin, "fromLogin="},
    {Key::modules, "modules="},
    {Key::json_alerts, "json_alerts="},
}};

// Every occurrence of `what` taken out, left to right in one pass.
std::string removeAll(const std::string& s, const std::string& what) {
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

std::optional<std::int32_t> toInt32(const std::string& s) {
    std::int32_t v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // One sign at most: "+-1" is no number.
    if (b != e && *b == '+') ++b;
    if (b == e || (b != s.data() && *b == '-')) return std::nullopt;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

std::optional<bool> toBool(const std::string& s) {
    std::string lower;
    for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> tokenBytes(std::string_view link) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    const std::string_view key = "jwt=";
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
        const KeyText* found = nullptr;
        for (const auto& k : kKeys) {
            if (part.find(k.text) != std::string::npos) {
                found = &k;
                break;
            }
        }
        if (found) {
            const std::string value = removeAll(part, found->text);
            bool ok = true;
            switch (found->key) {
                case Key::client:
                    config.client = value;
                    break;
                case Key::language:
                    config.language = value;
                    break;
                case Key::link:
                    config.link = value;
                    linkSeen = true;
                    break;
                case Key::jwt:
                    config.jwt = value;
                    jwtSeen = true;
                    break;
                case Key::user_name:
                    config.user_name = value;
                    break;
                case Key::user_email:
                    config.user_email = value;
                    break;
                case Key::customer_name:
                    config.customer_name = value;
                    break;
                case Key::device_id:
                    config.device_id = value;
                    break;
                case Key::session_id:
                    config.session_id = value;
                    break;
                case Key::ambient:
                    config.ambient = value;
                    break;
                case Key::modules:
                    config.modules = value;
                    break;
                case Key::json_alerts:
                    config.json_alerts = value;
                    break;
                case Key::user_id: {
                    auto v = toInt32(value);
                    if (v) config.user_id = *v;
                    ok = v.has_value();
                    break;
                }
                case Key::customer_id: {
                    auto v = toInt32(value);
                    if (v) config.customer_id = *v;
                    ok = v.has_value();
                    break;
                }
                case Key::arSupport: {
                    auto v = toBool(value);
                    if (v) config.arSupport = *v;
                    ok = v.has_value();
                    break;
                }
                case Key::fromLogin: {
                    auto v = toBool(value);
                    if (v) config.fromLogin = *v;
                    ok = v.has_value();
                    break;
                }
            }
            if (!applied.empty()) applied += ' ';
            std::string name = found->text;
            name.pop_back();
            applied += ok ? name : name + "(ignored)";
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
    Instance = this;
    if (links_) {
        links->onDeepLinkActivated([this](const std::string& url) { onDeepLinkActivated(url); });
        const std::string launch = links->launchLink();
        if (!launch.empty()) onDeepLinkActivated(launch);
    }
}

ProcessDeepLinkMngr::~ProcessDeepLinkMngr() {
    if (links_) links_->onDeepLinkActivated(nullptr);
    if (Instance == this) Instance = nullptr;
}

void ProcessDeepLinkMngr::onDeepLinkActivated(const std::string& url) {
    const std::string keys = applyHandOverLink(config_, url);
    if (log_) log_->log("deep link: " + (keys.empty() ? std::string("no parameters") : keys));
}

}  // namespace tolmo
