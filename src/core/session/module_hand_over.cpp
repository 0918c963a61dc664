/*
 * Finds the package of a suite module and writes the link that passes the session on to it. The
 * link has the form that applyHandOverLink takes apart: a leading part with the scheme, then key
 * and value parts, each opened by a question mark.
 */
#include "core/session/module_hand_over.h"

#include <utility>

#include "core/session/config.h"

namespace tolmo {

namespace {

constexpr std::pair<std::string_view, std::string_view> kModules[] = {
    {"tolmologin", "com.TOLMO.login"},
    {"tolmoalerts", "com.TOLMO.alerts"},
    {"tolmoar", "com.TOLMO.ar"},
    {"tolmomounting", "com.TOLMO.mounting"},
    {"tolmoassistance", "com.TOLMO.assistance"},
    {"tolmocatalog", "com.TOLMO.catalog"},
    {"tolmoconstruction", "com.TOLMO.construction"},
    {"tolmodocuments", "com.TOLMO.documents"},
    {"tolmoinstruction", "com.TOLMO.instruction"},
    {"tolmoscan", "com.TOLMO.scan"},
    {"tolmotraining", "com.TOLMO.training"},
};

// The receiver's toBool ignores case, so these spellings read back as booleans.
const char* flag(bool on) {
    return on ? "True" : "False";
}

}  // namespace

std::string_view modulePackageId(std::string_view scheme) {
    // The match is exact and case-sensitive. The returned view points at string literals, so it
    // stays valid for the whole run.
    for (const auto& [s, package] : kModules)
        if (s == scheme) return package;
    return {};
}

std::string moduleHandOverLink(std::string_view scheme, const Config& c) {
    std::string link(scheme);
    link += "://mylink?language=";
    link += orEmpty(c.language);
    const auto add = [&link](const char* key, const std::string& value) {
        link += '?';
        link += key;
        link += '=';
        link += value;
    };
    add("link", orEmpty(c.link));
    add("jwt", orEmpty(c.jwt));
    add("user_id", std::to_string(c.user_id));
    add("user_name", orEmpty(c.user_name));
    add("user_email", orEmpty(c.user_email));
    add("customer_id", std::to_string(c.customer_id));
    add("customer_name", orEmpty(c.customer_name));
    add("device_id", orEmpty(c.device_id));
    add("session_id", orEmpty(c.session_id));
    add("ambient", orEmpty(c.ambient));
    add("client", orEmpty(c.client));
    add("arSupport", flag(c.arSupport));
    add("fromLogin", flag(c.fromLogin));
    add("modules", orEmpty(c.modules));
    add("json_alerts", orEmpty(c.json_alerts));
    return link;
}

}  // namespace tolmo
