#include <gtest/gtest.h>

#include <string>

#include "core/platform/redact.h"

namespace tolmo {
namespace {

constexpr const char* kJwt =
    "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";

struct Case {
    std::string line;
    std::string expected;
};

TEST(RedactSecrets, MasksTokensAndLeavesTheRest) {
    const std::string jwt = kJwt;
    const Case cases[] = {
        // Hand-over links: the value ends at the next "?" or "&".
        {"link: tolmoconstruction://mylink?user_id=7?jwt=abc.def?language=pt-BR",
         "link: tolmoconstruction://mylink?user_id=7?jwt=***?language=pt-BR"},
        {"open tolmologin://mylink??jwt=tok123", "open tolmologin://mylink??jwt=***"},
        {"url https://x.test/a?jwt=tok&page=2 done", "url https://x.test/a?jwt=***&page=2 done"},
        {"JWT=SecretValue next", "JWT=*** next"},
        {"jwt: SecretValue", "jwt: ***"},
        // JSON members and headers.
        {R"({"user":"ana","jwt":"tok-123","n":1})", R"({"user":"ana","jwt":"***","n":1})"},
        {"Authorization: Bearer abc.def", "Authorization: ***"},
        {R"(headers {"Authorization": "plain-token", "X-Requested-With": "XMLHttpRequest"})",
         R"(headers {"Authorization": "***", "X-Requested-With": "XMLHttpRequest"})"},
        {"authorization=tok123", "authorization=***"},
        {"sent with Bearer tok-456 to server", "sent with Bearer *** to server"},
        // Token shapes anywhere.
        {"token " + jwt + " end", "token *** end"},
        {"(" + jwt + ")", "(***)"},
        {"two " + jwt + " and " + jwt, "two *** and ***"},
        // Nothing to mask.
        {"", ""},
        {"retorno url: https://platform.test/api/v1/process/42",
         "retorno url: https://platform.test/api/v1/process/42"},
        {"Authorization failed", "Authorization failed"},
        {"link ?jwt=?language=es-419", "link ?jwt=?language=es-419"},
        {"ends with jwt=", "ends with jwt="},
        {"a.b.c short.segments.here", "a.b.c short.segments.here"},
        {"version 1.2.3 file process.kro", "version 1.2.3 file process.kro"},
        {"Bearer", "Bearer"},
    };
    for (const auto& c : cases) EXPECT_EQ(redactSecrets(c.line), c.expected) << c.line;
}

TEST(RedactSecrets, SegmentsOfNineCharactersAreNoToken) {
    EXPECT_EQ(redactSecrets("aaaaaaaaa.bbbbbbbbbb.cccccccccc"), "aaaaaaaaa.bbbbbbbbbb.cccccccccc");
    EXPECT_EQ(redactSecrets("aaaaaaaaaa.bbbbbbbbbb.cccccccccc"), "***");
    // A token glued to a shorter leading segment still goes.
    EXPECT_EQ(redactSecrets("x.aaaaaaaaaa.bbbbbbbbbb.cccccccccc"), "x.***");
}

TEST(RedactSecrets, MaskedLineStaysMaskedAndHoldsNoTokenByte) {
    const std::string line = std::string("Header: {\"jwt\":\"") + kJwt + "\"} link ?jwt=" + kJwt + "?x=1";
    const std::string once = redactSecrets(line);
    EXPECT_EQ(once.find("eyJ"), std::string::npos) << once;
    EXPECT_EQ(redactSecrets(once), once);
}

}  // namespace
}  // namespace tolmo
