/*
 * Checks how a hand-over link is read into a session Config. The link is cut at every '?', each
 * part is matched to a key, and the rest of the part is converted and stored in that key's field;
 * parts that match nothing or do not convert leave the session as it was. Once the link names
 * another platform origin, a token held from before is kept only if the origin is the same. The
 * table runs one link per row on a fresh Config, and the tests after it cover size and the
 * returned list of keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "core/session/process_deep_link_mngr.h"

namespace tolmo {
namespace {

// One row of the table. The before step may be null when the default session will do, but check is
// called without a test and must be given.
struct LinkCase {
    const char* name;
    std::string link;
    std::function<void(Config&)> before;
    std::function<void(const Config&)> check;
};

// Found by GoogleTest through the argument's namespace, so a failing row is reported by its name
// instead of as the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class DeepLinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DeepLinkTable, FillsTheSessionAsTheLinkSays) {
    Ports ports;
    Config config(sessionPorts(ports));
    const auto& c = GetParam();
    // Runs before the link is applied, so a row can show whether a held value is kept, replaced or
    // cleared.
    if (c.before) c.before(config);
    applyHandOverLink(config, c.link);
    c.check(config);
}

const std::string kScheme = "tolmoconstruction://mylink";

// The row's name becomes part of the test's name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Links, DeepLinkTable,
    ::testing::Values(
        LinkCase{"FullSession",
                 kScheme + "?client=tolmo?language=pt-BR?link=https://api.example.com?jwt=abc.def.ghi?user_id=7"
                           "?user_name=Ana Souza?user_email=ana@example.com?customer_id=2?customer_name=ACME"
                           "?device_id=d1?session_id=s1?ambient=qa?arSupport=TRUE?fromLogin=true?modules=2,3,4"
                           "?json_alerts={\"a\":1}",
                 nullptr,
                 [](const Config& c) {
                     EXPECT_EQ(c.client, "tolmo");
                     EXPECT_EQ(c.language, "pt-BR");
                     EXPECT_EQ(c.link, "https://api.example.com");
                     EXPECT_EQ(c.jwt, "abc.def.ghi");
                     EXPECT_EQ(c.user_id, 7);
                     EXPECT_EQ(c.user_name, "Ana Souza");
                     EXPECT_EQ(c.user_email, "ana@example.com");
                     EXPECT_EQ(c.customer_id, 2);
                     EXPECT_EQ(c.customer_name, "ACME");
                     EXPECT_EQ(c.device_id, "d1");
                     EXPECT_EQ(c.session_id, "s1");
                     EXPECT_EQ(c.ambient, "qa");
                     // The link says TRUE here and true for the next field; the letter case of a
                     // boolean does not matter.
                     EXPECT_TRUE(c.arSupport);
                     EXPECT_TRUE(c.fromLogin);
                     EXPECT_EQ(c.modules, "2,3,4");
                     // Braces and quotes inside a value pass through untouched, since only '?'
                     // ends a part.
                     EXPECT_EQ(c.json_alerts, "{\"a\":1}");
                 }},
        LinkCase{"LanguageFirstLeavesClient", kScheme + "?language=es-419", [](Config& c) { c.client = "old"; },
                 [](const Config& c) {
                     EXPECT_EQ(c.language, "es-419");
                     // A key that the link does not carry leaves its field alone.
                     EXPECT_EQ(c.client, "old");
                 }},
        LinkCase{"ValueContainingClientKeyIsAClientParameter", kScheme + "?user_name=client=Bob", nullptr,
                 [](const Config& c) {
                     // A key is looked for anywhere in the part, and client is tried before
                     // user_name. Taking "client=" out of "user_name=client=Bob" leaves
                     // "user_name=Bob" as the client.
                     EXPECT_EQ(c.client, "user_name=Bob");
                     EXPECT_FALSE(c.user_name.has_value());
                 }},
        LinkCase{"EveryOccurrenceOfTheKeyIsRemoved", kScheme + "?modules=2modules=3", nullptr,
                 [](const Config& c) { EXPECT_EQ(c.modules, "23"); }},
        LinkCase{"LaterPartOverwrites", kScheme + "?user_name=A?user_name=B", nullptr,
                 [](const Config& c) { EXPECT_EQ(c.user_name, "B"); }},
        LinkCase{"QuestionMarkInsideAValueSplitsIt", kScheme + "?user_name=Ana?Maria?customer_name=X", nullptr,
                 [](const Config& c) {
                     // The value ends at the next '?'; the part "Maria" holds no key and is
                     // dropped, and reading goes on with customer_name.
                     EXPECT_EQ(c.user_name, "Ana");
                     EXPECT_EQ(c.customer_name, "X");
                 }},
        LinkCase{"NoPercentDecoding", kScheme + "?user_name=Ana%20Souza", nullptr,
                 [](const Config& c) { EXPECT_EQ(c.user_name, "Ana%20Souza"); }},
        LinkCase{"FromLoginInAnyCase", kScheme + "?fromLogin=TRUE", nullptr,
                 [](const Config& c) { EXPECT_TRUE(c.fromLogin); }},
        LinkCase{"FromLoginMixedCase", kScheme + "?fromLogin=True", nullptr,
                 [](const Config& c) { EXPECT_TRUE(c.fromLogin); }},
        LinkCase{"FromLoginFalseClears", kScheme + "?fromLogin=false", [](Config& c) { c.fromLogin = true; },
                 [](const Config& c) { EXPECT_FALSE(c.fromLogin); }},
        LinkCase{"UnconvertibleValuesKeepTheFieldAndTheRestApplies",
                 kScheme + "?user_id=abc?customer_id=12x?arSupport=yes?fromLogin=1?user_name=Ana",
                 [](Config& c) {
                     c.user_id = 5;
                     c.customer_id = 6;
                     c.arSupport = true;
                 },
                 [](const Config& c) {
                     // "abc", "12x" and "yes" do not convert, so the three prepared values stay; a
                     // number followed by other characters is refused whole and not cut to 12.
                     EXPECT_EQ(c.user_id, 5);
                     EXPECT_EQ(c.customer_id, 6);
                     EXPECT_TRUE(c.arSupport);
                     // "1" is not a boolean text either, so the field keeps its default of false.
                     EXPECT_FALSE(c.fromLogin);
                     EXPECT_EQ(c.user_name, "Ana");
                 }},
        LinkCase{"IntegerOutside32BitsIsNotConverted", kScheme + "?user_id=2147483648?customer_id=-2147483648",
                 [](Config& c) { c.user_id = 1; },
                 [](const Config& c) {
                     // 2147483648 is one more than the largest 32-bit signed integer, so the
                     // earlier value 1 stays.
                     EXPECT_EQ(c.user_id, 1);
                     // The smallest 32-bit value still fits. It is written as a subtraction
                     // because 2147483648 is too large for an int literal, even with a minus sign
                     // in front.
                     EXPECT_EQ(c.customer_id, -2147483647 - 1);
                 }},
        LinkCase{"IntegerWithTwoSignsIsNotConverted", kScheme + "?user_id=+-1?customer_id=-+2",
                 [](Config& c) {
                     c.user_id = 4;
                     c.customer_id = 8;
                 },
                 [](const Config& c) {
                     // One leading sign is accepted, as the row with +12 shows; a second one makes
                     // the whole value unconvertible.
                     EXPECT_EQ(c.user_id, 4);
                     EXPECT_EQ(c.customer_id, 8);
                 }},
        LinkCase{"PlusSignConverts", kScheme + "?user_id=+12", nullptr,
                 [](const Config& c) { EXPECT_EQ(c.user_id, 12); }},
        // Every key text is taken out in one left-to-right pass; what the removal joins stays.
        LinkCase{"RepeatedKeyTextsRemovedInOnePass",
                 kScheme + "?jwt=jwt=ab?user_name=user_name=user_name=Ana?client=clclient=ient=x", nullptr,
                 [](const Config& c) {
                     EXPECT_EQ(c.jwt, "ab");
                     EXPECT_EQ(c.user_name, "Ana");
                     // Removing the first "client=" leaves "clclient=ient=x"; removing the one
                     // inside joins "cl" and "ient=x" into "client=x". That newly formed key text
                     // is not removed again.
                     EXPECT_EQ(c.client, "client=x");
                 }},
        LinkCase{"EmptyIntegerIsNotConverted", kScheme + "?user_id=", [](Config& c) { c.user_id = 3; },
                 [](const Config& c) { EXPECT_EQ(c.user_id, 3); }},
        LinkCase{"UnknownPartsAndEmptyPartsAreIgnored", kScheme + "??foo=bar?", [](Config& c) { c.client = "x"; },
                 [](const Config& c) { EXPECT_EQ(c.client, "x"); }},
        LinkCase{"FirstPartMatchesNoKey", "client=evil://mylink?ambient=dev", nullptr,
                 [](const Config& c) {
                     // The text before the first '?' is not read as a parameter, even when it
                     // contains a key.
                     EXPECT_FALSE(c.client.has_value());
                     EXPECT_EQ(c.ambient, "dev");
                 }},
        LinkCase{"EmptyLinkChangesNothing", "", [](Config& c) { c.user_name = "kept"; },
                 [](const Config& c) { EXPECT_EQ(c.user_name, "kept"); }},
        LinkCase{"EmptyTextValueIsStoredEmpty", kScheme + "?client=", [](Config& c) { c.client = "x"; },
                 [](const Config& c) { EXPECT_EQ(c.client, ""); }},
        // The held token must not travel to another platform address.
        LinkCase{"NewOriginWithoutTokenDropsTheHeldToken", kScheme + "?link=https://evil.example.net/api",
                 [](Config& c) {
                     c.link = "https://api.example.com";
                     c.jwt = "secret";
                 },
                 [](const Config& c) {
                     // The new address is stored all the same; only the token that belonged to the
                     // earlier one goes.
                     EXPECT_EQ(c.link, "https://evil.example.net/api");
                     EXPECT_FALSE(c.jwt.has_value());
                 }},
        LinkCase{"NewOriginWithTokenIsTakenAsIs", kScheme + "?link=https://other.example.net?jwt=fresh",
                 [](Config& c) {
                     c.link = "https://api.example.com";
                     c.jwt = "secret";
                 },
                 [](const Config& c) {
                     EXPECT_EQ(c.link, "https://other.example.net");
                     // The link brings its own token, so there is one to replace the held token
                     // and nothing is dropped.
                     EXPECT_EQ(c.jwt, "fresh");
                 }},
        LinkCase{"SameOriginOtherPathKeepsTheToken", kScheme + "?link=https://API.example.com/v2",
                 [](Config& c) {
                     // The two addresses differ only in the host's letter case and in the path,
                     // and neither counts towards the origin.
                     c.link = "https://api.example.com/v1";
                     c.jwt = "secret";
                 },
                 [](const Config& c) { EXPECT_EQ(c.jwt, "secret"); }},
        LinkCase{"OtherPortIsAnotherOrigin", kScheme + "?link=https://api.example.com:8443",
                 [](Config& c) {
                     // An https address without a port means 443, so 8443 is a different origin
                     // even on the same host.
                     c.link = "https://api.example.com";
                     c.jwt = "secret";
                 },
                 [](const Config& c) { EXPECT_FALSE(c.jwt.has_value()); }},
        LinkCase{"CredentialsTrickIsAnotherOrigin", kScheme + "?link=https://api.example.com@evil.example.net",
                 [](Config& c) {
                     // In a URL the text between the scheme and '@' is user information and the
                     // host is what follows it. Comparing only the beginning of the two addresses
                     // would wrongly find them equal.
                     c.link = "https://api.example.com";
                     c.jwt = "secret";
                 },
                 [](const Config& c) { EXPECT_FALSE(c.jwt.has_value()); }}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(DeepLink, OversizedLinkIsHandledWithoutLosingTheSession) {
    Ports ports;
    Config config(sessionPorts(ports));
    config.user_name = "kept";
    std::string link = kScheme;
    for (int i = 0; i < 20000; ++i) link += "?x";
    // Placed after 20000 parts that match no key, so it is stored only if every part is read, and
    // its size shows that a long value is not cut.
    link += "?client=" + std::string(100000, 'c');
    applyHandOverLink(config, link);
    EXPECT_EQ(config.user_name, "kept");
    EXPECT_EQ(config.client->size(), 100000u);
}

TEST(DeepLink, AppliedKeysNameNoValues) {
    Ports ports;
    Config config(sessionPorts(ports));
    const std::string keys = applyHandOverLink(config, kScheme + "?jwt=topsecret?user_id=x?fromLogin=true");
    // A key whose value did not convert is still listed, marked as ignored, so the text can tell
    // what a link did without repeating what it carried.
    EXPECT_EQ(keys, "jwt user_id(ignored) fromLogin");
    EXPECT_EQ(keys.find("topsecret"), std::string::npos);
}

}  // namespace
}  // namespace tolmo
