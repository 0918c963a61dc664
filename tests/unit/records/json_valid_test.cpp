/*
 * Checks which texts IsValidJson() accepts: strict JSON whose top level is an object or an array,
 * with white space allowed around it. The space around may be wider than what JSON itself knows,
 * such as a no-break or an ideographic space, while the text inside gets no such leniency. A table
 * of labelled texts covers the frame, the space characters, NUL bytes, the grammar and truncation.
 * Separate tests take the nesting limit and very long strings, where running out of stack or
 * miscounting brackets would show.
 */
#include "core/records/json_valid.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "core/records/json_text.h"

namespace tolmo {
namespace {

struct ValidCase {
    const char* label;
    // A std::string and not a char pointer, since some rows hold NUL bytes and are built with an
    // explicit length.
    std::string text;
    bool valid;
};

// Only the label is printed for the parameter, as the text may hold NUL or invalid bytes.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << c.label;
}

class IsValidJsonTable : public ::testing::TestWithParam<ValidCase> {};

TEST_P(IsValidJsonTable, Judges) {
    const ValidCase& c = GetParam();
    EXPECT_EQ(IsValidJson(c.text), c.valid) << c.label << ": " << c.text;
}

// E2 80 80 is U+2000 and E2 80 8A is U+200A, the two ends of a run of space characters. In E2 80
// 00 the third byte is no continuation byte, so a check of the first two alone would skip the NUL
// and accept the {} after it. The truncated rows still end in a closing brace, so looking at the
// first and last character is not enough to refuse them.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsValidJsonTable,
    ::testing::Values(
        // Objects and arrays.
        ValidCase{"empty object", "{}", true}, ValidCase{"empty array", "[]", true},
        ValidCase{"object", R"({"result":{"type":"S"},"total_records":1,"steps":[{"id":"a"}]})", true},
        ValidCase{"array of scalars", R"([1,"two",true,null,3.5])", true},
        ValidCase{"array of objects", R"([{"a":1},{"b":[]}])", true},
        ValidCase{"unicode escapes", R"({"a":"\u00e9\ud83d\ude00"})", true},
        // White space around the text.
        ValidCase{"ascii white space", " \t\r\n{\"a\":1}\n\r\t ", true},
        ValidCase{"vertical tab and form feed", "\v\f[1]\f\v", true},
        ValidCase{"no-break spaces", "\xC2\xA0{}\xC2\xA0", true},
        ValidCase{"ideographic space", "\xE3\x80\x80[]\xE3\x80\x80", true},
        ValidCase{"en quad and hair space", "\xE2\x80\x80{}\xE2\x80\x8A", true},
        // Two bytes that begin a space character and a third that does not continue it are no space.
        ValidCase{"space prefix swallowing a nul", std::string("\xE2\x80\0{}", 5), false},
        ValidCase{"space prefix swallowing a trailing nul", std::string("[]\xE2\x80\0", 5), false},
        ValidCase{"space prefix before a blank", "\xE2\x80 {}", false},
        ValidCase{"white space inside", "{ \"a\" :\n [ 1 , 2 ] }", true},
        // Not framed by brackets.
        ValidCase{"trailing word", "{} x", false}, ValidCase{"leading word", "x {}", false},
        ValidCase{"mismatched frame", "[}", false}, ValidCase{"mismatched frame 2", "{]", false},
        ValidCase{"lone open brace", "{", false}, ValidCase{"lone close bracket", "]", false},
        ValidCase{"trailing nul", std::string("{}\0", 3), false},
        // The library's lexer ends the text at a NUL: what follows must not be ignored.
        ValidCase{"nul then a word", std::string("{}\0x", 4), false},
        ValidCase{"nul then a closing brace", std::string("{}\0}", 4), false},
        ValidCase{"nul inside a string", std::string("{\"a\":\"b\0c\"}", 10), false},
        ValidCase{"escaped nul is fine", R"({"a":"b\u0000c"})", true},
        // Top-level scalars and empty text.
        ValidCase{"string", "\"text\"", false}, ValidCase{"number", "12", false}, ValidCase{"true", "true", false},
        ValidCase{"null", "null", false}, ValidCase{"empty", "", false}, ValidCase{"only white space", " \n\t ", false},
        // Framed but not strict JSON.
        ValidCase{"two objects", "{}{}", false}, ValidCase{"two arrays", "[1][2]", false},
        ValidCase{"extra close", "[1]]", false}, ValidCase{"array trailing comma", "[1,]", false},
        ValidCase{"object trailing comma", R"({"a":1,})", false},
        ValidCase{"block comment", R"({"a":1 /* note */})", false},
        ValidCase{"line comment", "{ // note\n\"a\":1}", false}, ValidCase{"single quotes", "{'a':1}", false},
        ValidCase{"bare key", "{a:1}", false}, ValidCase{"NaN", R"({"a":NaN})", false},
        ValidCase{"leading zero", "[01]", false}, ValidCase{"raw control character", "[\"a\tb\"]", false},
        ValidCase{"invalid utf-8", "[\"\x80\"]", false}, ValidCase{"lone surrogate escape", R"(["\ud800"])", false},
        // Truncated.
        ValidCase{"truncated member", R"({"a":})", false}, ValidCase{"truncated string", R"({"a":"b})", false},
        ValidCase{"unclosed inner array", R"({"a":[1,2})", false}));

TEST(IsValidJson, DeepNestingIsRejectedWithoutCrashing) {
    EXPECT_FALSE(IsValidJson(std::string(1'000'000, '[')));
    // The brackets balance here, so depth is the only ground for refusing this text. A parser that
    // recurses once per level could run out of stack on it.
    EXPECT_FALSE(IsValidJson(std::string(1'000'000, '[') + std::string(1'000'000, ']')));
    EXPECT_FALSE(IsValidJson(std::string(500'000, '{') + std::string(500'000, '}')));
}

TEST(IsValidJson, NestingUpToTheLimitIsAccepted) {
    // nested(2) gives [[]], so the argument is exactly the number of open levels. The limit itself
    // is still accepted and one level more is not.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(IsValidJson(nested(kMaxJsonDepth)));
    EXPECT_FALSE(IsValidJson(nested(kMaxJsonDepth + 1)));
}

TEST(IsValidJson, BracketsInsideStringsDoNotCountAsNesting) {
    const std::string brackets(100'000, '[');
    // The real depth is 1. Counting brackets without tracking strings would take the 100,000
    // inside the quotes for levels.
    EXPECT_TRUE(IsValidJson("[\"" + brackets + "\"]"));
    // An escaped quote does not end the string, so the brackets after it stay inside.
    EXPECT_TRUE(IsValidJson("[\"\\\"" + brackets + "\"]"));
}

TEST(IsValidJson, HugeStringMemberIsAccepted) {
    const std::string big(8'000'000, 'x');
    EXPECT_TRUE(IsValidJson("{\"a\":\"" + big + "\"}"));
    // Without the closing quote the final brace belongs to the string, which then never ends. The
    // text looks framed, and the fault shows only after all 8,000,000 characters are read.
    EXPECT_FALSE(IsValidJson("{\"a\":\"" + big + "}"));
}

}  // namespace
}  // namespace tolmo
