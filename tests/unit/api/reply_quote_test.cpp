// What a diagnostic line quotes of a reply: its start, never a piece of the token.
#include <gtest/gtest.h>

#include <string>

#include "client_rig.h"
#include "core/api/platform_call.h"
#include "core/api/reply_caps.h"

namespace tolmo {
namespace {

using test::kToken;

// The token is masked first and the masked text is then cut at kQuotedReplyBytes, moving back when
// the cut would split a UTF-8 character. Cutting first could leave the beginning of a token that
// the mask no longer recognises. The suffix gives the byte count of the reply before masking.
TEST(ReplyQuote, AQuoteIsTheReplysStartCutBetweenCharactersWithTheTokenMaskedWhole) {
    const std::string token = kToken;
    const std::string x199(199, 'x');
    struct Case {
        const char* name;
        std::string reply;
        std::string quote;
    };
    // With a limit of 200 bytes, 199 x and a two-byte character drop back to 199. 190 x and a
    // masked token leave room for 7 y. The last row masks down to 150 + 3 + 1 = 154 bytes, so it
    // gets no suffix.
    const Case cases[] = {
        {"short, as it is", R"({"result":{"type":"S"}})", R"({"result":{"type":"S"}})"},
        {"as long as a quote", std::string(kQuotedReplyBytes, 'a'), std::string(kQuotedReplyBytes, 'a')},
        {"one byte more", std::string(kQuotedReplyBytes + 1, 'a'),
         std::string(kQuotedReplyBytes, 'a') + "\u2026 (201 bytes)"},
        {"fifty thousand bytes", std::string(50000, 'b'), std::string(kQuotedReplyBytes, 'b') + "\u2026 (50000 bytes)"},
        {"a character across the cut", x199 + "\u00e9" + std::string(100, 'y'), x199 + "\u2026 (301 bytes)"},
        {"a token across the cut", std::string(190, 'x') + token + std::string(100, 'y'),
         std::string(190, 'x') + "***" + std::string(7, 'y') + "\u2026 (" + std::to_string(290 + token.size()) +
             " bytes)"},
        {"a token beyond the cut", std::string(300, 'x') + token,
         std::string(kQuotedReplyBytes, 'x') + "\u2026 (" + std::to_string(300 + token.size()) + " bytes)"},
        {"a token in a short reply", "{\"echo\":\"" + token + "\"}", "{\"echo\":\"***\"}"},
        {"masked back within a quote", std::string(150, 'x') + token + "z", std::string(150, 'x') + "***z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteReply(c.reply, token), c.quote) << c.name;
        EXPECT_EQ(quoteReply(c.reply, token).find(token.substr(0, 12)), std::string::npos) << c.name;
    }
}

TEST(ReplyQuote, TheClientQuotesWithItsSessionsToken) {
    test::ClientRig rig;
    // The token starts five bytes before the limit and so crosses the cut.
    const std::string reply = std::string(kQuotedReplyBytes - 5, ' ') + kToken + std::string(1000, '}');
    const std::string quote = rig.client.quoted(reply);
    EXPECT_EQ(quote.find(std::string(kToken).substr(0, 6)), std::string::npos) << quote;
    // The suffix with a four-digit count takes 16 bytes, three of them for the ellipsis.
    EXPECT_LE(quote.size(), kQuotedReplyBytes + 20);
}

}  // namespace
}  // namespace tolmo
