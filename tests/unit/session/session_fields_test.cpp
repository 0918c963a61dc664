// The session's one field list seen from its three users: every link field comes back through the
// hand-over link and its reader, and what is shown carries every session field but the token.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <variant>

#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "core/session/module_hand_over.h"
#include "core/session/process_deep_link_mngr.h"
#include "core/session/session_fields.h"

namespace tolmo {
namespace {

// A value of its own for every field, none of them the field's default.
void fillEveryField(Config& c) {
    // The running number goes into texts and integers, so two such fields swapped by mistake would
    // not compare equal.
    int n = 0;
    for (const SessionField& f : kSessionFields) {
        ++n;
        std::visit(
            [&](auto member) {
                auto& value = c.*member;
                using T = std::decay_t<decltype(value)>;
                // The text holds spaces, '&' and quotes, which the link must carry unchanged, but
                // no '?', which would split it. Integers alternate in sign: the third field would
                // get -3000 and the fourth 4000.
                if constexpr (std::is_same_v<T, Text>)
                    value = "v" + std::to_string(n) + " " + std::string(f.key) + " & \"x\"";
                else if constexpr (std::is_same_v<T, bool>)
                    value = true;
                else
                    value = n % 2 ? -1000 * n : 1000 * n;
            },
            f.member);
    }
}

TEST(SessionFields, EveryLinkFieldComesBackThroughTheLinkInLinkOrder) {
    Ports ports;
    Config sent(sessionPorts(ports));
    fillEveryField(sent);
    // Left at its defaults, so whatever it holds afterwards came through the link.
    Config received(sessionPorts(ports));
    const std::string applied = applyHandOverLink(received, moduleHandOverLink("tolmoinstruction", sent));

    std::string linkKeys;
    for (const SessionField& f : kSessionFields) {
        SCOPED_TRACE(std::string(f.key));
        std::visit(
            [&](auto member) {
                // Fields outside the link must still differ, which works only because the fill
                // gives no field its default value.
                if (f.has(kInLink))
                    EXPECT_EQ(received.*member, sent.*member);
                else
                    EXPECT_NE(received.*member, sent.*member);
            },
            f.member);
        if (!f.has(kInLink)) continue;
        if (!linkKeys.empty()) linkKeys += ' ';
        linkKeys += f.key;
    }
    // Comparing the whole text also checks the order and that no key came back marked as ignored.
    EXPECT_EQ(applied, linkKeys);
}

TEST(SessionFields, ShownFieldsCarryEverySessionFieldAndNeverTheToken) {
    Ports ports;
    Config c(sessionPorts(ports));
    fillEveryField(c);
    c.jwt = "eyJ.secret";
    // Unset on purpose, to show that a missing text is shown as null and its key stays present.
    c.modules.reset();
    const Json shown = c.shownFields();

    std::set<std::string> keys;
    for (const auto& [key, value] : shown.items()) keys.insert(key);
    for (const char* key : {"user_id",   "customer_id", "oldAmbient", "oldClient",  "version",       "language",
                            "link",      "jwt",         "user_name",  "user_email", "customer_name", "session_id",
                            "device_id", "ambient",     "client",     "modules",    "json_alerts",   "fromPage",
                            "arSupport", "fromLogin",   "error",      "processId",  "jsonDiagram",   "jsonSteps"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
    // The exact total makes a key that is added or lost fail here, even one not named in the list
    // above.
    EXPECT_EQ(keys.size(), 21u + 26u);

    EXPECT_EQ(shown["jwt"], "<held>");
    // Searches the whole output, so the token may not turn up under another key either.
    EXPECT_EQ(dumpCompact(shown).find("secret"), std::string::npos);
    EXPECT_TRUE(shown["modules"].is_null());
    EXPECT_EQ(shown["user_name"], *c.user_name);
    EXPECT_EQ(shown["customer_id"], c.customer_id);
    EXPECT_EQ(shown["arSupport"], true);

    // An empty token and an unset one are both shown as empty text, so the marker appears only
    // when there is a token to hide.
    c.jwt = "";
    EXPECT_EQ(c.shownFields()["jwt"], "");
    c.jwt.reset();
    EXPECT_EQ(c.shownFields()["jwt"], "");
}

}  // namespace
}  // namespace tolmo
