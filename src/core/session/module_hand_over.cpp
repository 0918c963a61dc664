/*
 * Looks up module package ids by link scheme and writes the session out as a hand-over link. Both
 * the choice and the order of the link's fields come from kSessionFields, so a field flagged
 * kInLink there is included without a change here.
 */
#include "core/session/module_hand_over.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "core/session/config.h"
#include "core/session/session_fields.h"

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

// A value as the receiving module reads it: a text as it is (an absent one empty), an integer in
// decimal, a flag as "True" or "False".
std::string linkValue(const Text& t) {
    return orEmpty(t);
}
std::string linkValue(std::int32_t v) {
    return std::to_string(v);
}
std::string linkValue(bool on) {
    return on ? "True" : "False";
}

}  // namespace

// The match is exact and case-sensitive. The views returned point at string literals, so they
// never expire.
std::string_view modulePackageId(std::string_view scheme) {
    for (const auto& [s, package] : kModules)
        if (s == scheme) return package;
    return {};
}

std::string moduleHandOverLink(std::string_view scheme, const Config& c) {
    std::string link(scheme);
    link += "://mylink";
    for (const SessionField& f : kSessionFields) {
        if (!f.has(kInLink)) continue;
        link += '?';
        link += f.key;
        link += '=';
        // The member's type picks the linkValue overload, so a flag goes out as "True" rather than
        // "1", which the receiver's toBool would reject.
        link += std::visit([&c](auto member) { return linkValue(c.*member); }, f.member);
    }
    return link;
}

}  // namespace tolmo
