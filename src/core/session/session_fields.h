#pragma once
// The session's fields, listed once: the name of each (in what is shown of the session and as the
// key of the hand-over link), the member of Config that keeps it, and where it goes. This list
// drives what is shown (Config::shownFields), the hand-over link a launched module receives
// (moduleHandOverLink) and the reading of one (applyHandOverLink).
#include <cstdint>
#include <string_view>
#include <variant>

#include "core/session/config.h"

namespace tolmo {

enum SessionFieldFlag : unsigned {
    // Carried by the hand-over link, in the order of this list, and read from one.
    kInLink = 1u << 0,
    // The session token: shown only as "<held>" or "", never its value.
    kToken = 1u << 1,
    // The link receiver tests this key in a part before every other key.
    kTestedFirst = 1u << 2,
};

struct SessionField {
    std::string_view key;
    std::variant<Text Config::*, std::int32_t Config::*, bool Config::*> member;
    unsigned flags = 0;

    constexpr bool has(SessionFieldFlag flag) const { return (flags & flag) != 0; }
};

// The link fields first, in link order; what is shown follows this order, the process fields
// after it.
inline constexpr SessionField kSessionFields[] = {
    {"language", &Config::language, kInLink},
    {"link", &Config::link, kInLink},
    {"jwt", &Config::jwt, kInLink | kToken},
    {"user_id", &Config::user_id, kInLink},
    {"user_name", &Config::user_name, kInLink},
    {"user_email", &Config::user_email, kInLink},
    {"customer_id", &Config::customer_id, kInLink},
    {"customer_name", &Config::customer_name, kInLink},
    {"device_id", &Config::device_id, kInLink},
    {"session_id", &Config::session_id, kInLink},
    {"ambient", &Config::ambient, kInLink},
    {"client", &Config::client, kInLink | kTestedFirst},
    {"arSupport", &Config::arSupport, kInLink},
    {"fromLogin", &Config::fromLogin, kInLink},
    {"modules", &Config::modules, kInLink},
    {"json_alerts", &Config::json_alerts, kInLink},
    {"oldAmbient", &Config::oldAmbient},
    {"oldClient", &Config::oldClient},
    {"version", &Config::version},
    {"fromPage", &Config::fromPage},
    {"error", &Config::error},
};

// The row of the session token: there is exactly one.
constexpr const SessionField& sessionTokenField() {
    const SessionField* token = nullptr;
    int rows = 0;
    for (const SessionField& f : kSessionFields) {
        if (!f.has(kToken)) continue;
        token = &f;
        ++rows;
    }
    // Evaluated at compile time, a missing or second token row dereferences null: no build.
    return *(rows == 1 ? token : nullptr);
}
static_assert(sessionTokenField().has(kInLink), "the session token is one field, carried by the link");

}  // namespace tolmo
