// The text helpers that decide what a request may reach: globs of the fault switch, media
// paths, Base64 of photo links, strict integers, and what a log line shows of a token.
#include "text_util.h"
#include "dataset.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolmo::sim {

TEST(SimText, GlobsMatchWholePathsWithStarsAcrossSlashes) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    for (const Case c :
         {Case{"/processes/42", "/processes/42", true}, Case{"/processes/42", "/processes/421", false},
          Case{"/processes/4", "/processes/42", false}, Case{"/processes/*", "/processes/42", true},
          Case{"/processes/*", "/processes", false},
          Case{"/processes/*/steps", "/processes/42/revisions/8/steps", true},
          Case{"/processes/*/steps", "/processes/42/revisions/8/diagram", false}, Case{"*", "/anything/at/all", true},
          Case{"*/calling", "/remote_assistant/users/7/calling", true}, Case{"/a*b*c", "/aXXbYYbZc", true},
          Case{"/a*b*c", "/aXXbYYcZ", false}, Case{"**", "", true}, Case{"", "", true}, Case{"", "/x", false}}) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(globMatch(c.pattern, c.text), c.match);
    }
}

TEST(SimText, MediaPathsStayRelativeAndClimbNowhere) {
    // Two dots count as climbing only when they are a whole path segment, so "a..b/c" stays
    // allowed.
    for (const char* ok : {"41/c2.jpg", "pictograms/5.png", "a", "with space/é.jpg", "a..b/c"}) {
        EXPECT_TRUE(isCleanMediaPath(ok)) << ok;
    }
    // The last entry gives its length, 9 + 1 + 4 = 14, so that the NUL and the ".png" after it
    // really reach the check.
    for (const std::string& bad :
         std::vector<std::string>{"", "/etc/passwd", "../x", "41/../../x", "41/..", "./41/c2.jpg", "41//c2.jpg", "41/",
                                  "41\\c2.jpg", std::string("41/c2.jpg\0.png", 14)}) {
        EXPECT_FALSE(isCleanMediaPath(bad)) << bad;
    }
}

TEST(SimText, Base64DecodesOnlyStandardPaddedText) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // The optional keeps empty text, which decodes to an empty string, apart from refused text.
    // Refused are a line break, missing padding, padding before the end and the "-" of the URL
    // alphabet.
    for (const Case& c : {Case{"", std::string()}, Case{"TQ==", std::string("M")}, Case{"TWE=", std::string("Ma")},
                          Case{"TWFu", std::string("Man")}, Case{"/9j/4A==", std::string("\xff\xd8\xff\xe0")},
                          Case{"TWFu\n", std::nullopt}, Case{"TWF", std::nullopt}, Case{"T===", std::nullopt},
                          Case{"TQ==TWFu", std::nullopt}, Case{"TW=u", std::nullopt}, Case{"TW-u", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeBase64(c.text), c.bytes);
    }
}

TEST(SimText, IntegersAreDecimalWithNothingAround) {
    EXPECT_EQ(parseInt("42"), 42);
    EXPECT_EQ(parseInt("-7"), -7);
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    // 2147483648 is one more than a 32-bit int holds and must be refused rather than wrapped
    // round.
    for (const char* bad : {"", " 42", "42 ", "+42", "4x", "0x10", "2147483648", "1e3"}) {
        EXPECT_EQ(parseInt(bad), std::nullopt) << bad;
    }
}

TEST(SimText, MaskedTokensShowAtMostTheirFirstFourCharacters) {
    EXPECT_EQ(maskToken(""), "none");
    // A token of 11 characters shows only its length, while the one of 32 below also shows its
    // first four.
    EXPECT_EQ(maskToken("short-token"), "…(11 chars)");
    EXPECT_EQ(maskToken("eyJhbGciOiJIUzI1NiJ9.payload.sig"), "eyJh…(32 chars)");
}

}  // namespace tolmo::sim
