#pragma once
// A signed-in session: the usual test identity, each field replaceable by the test that cares.
#include <cstdint>
#include <string>

#include "core/session/config.h"

namespace tolmo::test {

inline constexpr const char* kPlatformBase = "https://platform.test/api";
inline constexpr const char* kSessionToken = "eyJhbGciOiJIUzI1NiJ9.s3ss10n-t0k3n";

struct Identity {
    std::string language = "en-US";
    std::string link = kPlatformBase;
    std::string jwt = kSessionToken;
    std::int32_t user_id = 7;
    std::string user_name = "Ana";
    std::string customer_name = "ACME";
};

inline Config& signIn(Config& c, const Identity& who = {}) {
    c.language = who.language;
    c.link = who.link;
    c.jwt = who.jwt;
    c.user_id = who.user_id;
    c.user_name = who.user_name;
    c.customer_name = who.customer_name;
    return c;
}

}  // namespace tolmo::test
