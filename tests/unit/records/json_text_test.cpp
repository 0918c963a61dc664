/*
 * Pins down how JSON text is parsed, looked up node by node and written back. Most tests build a
 * tree with parsed() and then compare either its dumpCompact() text or what member(), at() and
 * nodeText() find in it. The lookups accept a null pointer and give null or empty text for what is
 * absent, so they can be chained without a check between the steps. Bad input is reported through
 * the Result of parseJson(), and isJsonObjectText() has to agree with it on which texts are
 * objects.
 */
#include "core/records/json_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace tolmo {
namespace {

// A text that does not parse records a non-fatal failure and gives a default Json, so the calling
// test runs on. The error is asked for only when the result holds no value.
Json parsed(const std::string& text) {
    Result<Json> r = parseJson(text);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error());
    return r.ok() ? std::move(r).value() : Json();
}

TEST(ParseJson, AcceptsAnyStrictValue) {
    for (const char* text : {"{}", "[]", "12", "\"s\"", "true", "null", " {\"a\" : [1, {\"b\": null}]} "})
        EXPECT_TRUE(parseJson(text).ok()) << text;
}

TEST(ParseJson, RejectsWithAnError) {
    // The last text holds the byte FF, which cannot occur in UTF-8. The others break the strict
    // grammar with a trailing comma, a second value, comments or single quotes.
    for (const char* text :
         {"", "   ", "{", "{\"a\":1,}", "[1] [2]", "{\"a\":1} // c", "/* c */ 1", "{'a':1}", "\"\xff\""}) {
        Result<Json> r = parseJson(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_FALSE(r.error().empty());
    }
}

TEST(ParseJson, RejectsDeepNesting) {
    // The text is malformed as well, since a second { stands where a member name belongs.
    // Expecting "deep" in the message therefore asks that the nesting be judged before that syntax
    // error is reported.
    const std::string bomb = std::string(100'000, '{') + std::string(100'000, '}');
    Result<Json> r = parseJson(bomb);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("deep"), std::string::npos);
}

TEST(ParseJson, RefusesARawNulAnywhere) {
    // The explicit lengths keep the NUL and what follows it in the string; built from the bare
    // literal, "{}\0x" would shrink to a valid {}.
    for (const std::string& text :
         {std::string("{}\0x", 4), std::string("[1]\0]", 5), std::string("\"a\0\"", 4), std::string("\0", 1)}) {
        Result<Json> r = parseJson(text);
        EXPECT_FALSE(r.ok()) << text.size() << " bytes";
    }
}

// The check without a document says yes exactly where parseJson gives an object.
TEST(IsJsonObjectText, AgreesWithParseJson) {
    using namespace std::string_literals;
    // The s suffix on the last two literals keeps their NUL bytes, which a plain const char*
    // conversion would cut off.
    std::vector<std::string> texts = {"{}",
                                      " \n{\"a\" : [1, {\"b\": null}]}\t",
                                      "{\"a\":\"\\u00e9?\"}",
                                      "[]",
                                      "12",
                                      "\"{}\"",
                                      "null",
                                      "",
                                      "   ",
                                      "{",
                                      "{\"a\":1,}",
                                      "{} {}",
                                      "{\"a\":1} // c",
                                      "/* c */ {}",
                                      "{'a':1}",
                                      "{\"a\":\"\xff\"}",
                                      "{}\0x"s,
                                      "{\"a\":\"b\0\"}"s};
    // The outer object adds one level, which makes 501 and 601. Only agreement is asked for here,
    // not which of the two depths is accepted.
    for (std::size_t depth : {500, 600})
        texts.push_back("{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
    for (const std::string& text : texts) {
        Result<Json> parsedText = parseJson(text);
        // is_object() is reached only when the parse succeeded, as the value of a failed Result
        // must not be read.
        EXPECT_EQ(isJsonObjectText(text), parsedText.ok() && parsedText->is_object()) << text.substr(0, 40);
    }
}

TEST(ParseJson, KeepsMemberOrder) {
    const Json j = parsed(R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
    EXPECT_EQ(dumpCompact(j), R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
}

// Wide objects are indexed; order, lookups and a repeated key behave as in a small one: the key
// keeps its first place and takes the later value.
TEST(ParseJson, WideObjectsKeepOrderAndRepeatedKeys) {
    for (const int width : {3, 8, 9, 40, 5000}) {
        std::string text = "{";
        std::string expected = "{";
        for (int i = width; i > 0; --i) {
            // 7919 and 100003 share no factor, so the keys stay distinct for every width used.
            // They also come in no sorted order: i = 12 gives k95028, but i = 13 gives k2944.
            const std::string key = "\"k" + std::to_string(i * 7919 % 100003) + "\"";
            text += key + ":" + std::to_string(i) + ",";
            expected += key + ":" + (i == width ? std::string("\"last\"") : std::to_string(i)) + ",";
        }
        // The first key written is repeated at the end. Width 3 gives k23757:3, k15838:2, k7919:1,
        // k23757:"last" and must read back as k23757:"last", k15838:2, k7919:1.
        text += "\"k" + std::to_string(width * 7919 % 100003) + "\":\"last\"}";
        // The loop leaves a comma after the last member; here it turns into the closing brace.
        expected.back() = '}';
        const Json j = parsed(text);
        EXPECT_EQ(dumpCompact(j), expected) << width << " keys";
        ASSERT_EQ(j.size(), static_cast<std::size_t>(width));
        // Stops before width, because that key now holds "last" and no longer its number.
        for (int i = 1; i < width; ++i) {
            const Json* m = member(j, "k" + std::to_string(i * 7919 % 100003));
            ASSERT_NE(m, nullptr) << i;
            EXPECT_EQ(*m, i);
        }
        EXPECT_EQ(member(j, "absent"), nullptr);
    }
}

TEST(JsonObject, EditsKeepTheIndexRight) {
    Json j = Json::object();
    for (int i = 0; i < 50; ++i) j["k" + std::to_string(i)] = i;
    j.erase("k3");
    // Erasing by iterator must update the lookup just as erasing by key does.
    j.erase(j.find("k10"));
    EXPECT_EQ(j.size(), 48u);
    EXPECT_FALSE(j.contains("k3"));
    EXPECT_EQ(j.at("k49"), 49);
    // With k3 gone the members start k0, k1, k2, k4, so the one at position 3 is k4.
    EXPECT_EQ(std::next(j.begin(), 3).key(), "k4");
    j["k3"] = "back";
    // An erased key that is set again counts as new and goes to the end, not back to its old
    // place.
    EXPECT_EQ(std::prev(j.end()).key(), "k3");

    Json copy = j;
    // A copy must share neither values nor lookup with its source, so k0 keeps its 0 in j.
    copy["k0"] = "changed";
    EXPECT_EQ(j["k0"], 0);
    EXPECT_EQ(copy.at("k3"), "back");
    // Order is part of equality, as it is of the text.
    EXPECT_NE(parsed(R"({"a":1,"b":2})"), parsed(R"({"b":2,"a":1})"));
    // Clearing has to drop the lookup entries too, or k49 would still be found in an empty object.
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_FALSE(copy.contains("k49"));
    copy["x"] = 1;
    EXPECT_EQ(dumpCompact(copy), R"({"x":1})");
}

struct TextCase {
    const char* json;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the JSON of a failed case in place
// of the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.json;
}

class NodeTextTable : public ::testing::TestWithParam<TextCase> {};

// The value is wrapped as member v, so each case also passes through the lookup by name.
TEST_P(NodeTextTable, GivesTheTextValue) {
    const Json doc = parsed(std::string("{\"v\":") + GetParam().json + "}");
    EXPECT_EQ(nodeText(doc, "v"), GetParam().text) << GetParam().json;
}

// Integers keep all their digits up to 18446744073709551615, which a double could not hold
// exactly. A number with no fractional part loses its point or exponent: 12.0 gives 12 and 1e2
// gives 100. A JSON null gives the word null, unlike an absent node, and containers come out as
// compact text.
INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeTextTable,
    ::testing::Values(TextCase{R"("plain")", "plain"}, TextCase{R"("")", ""}, TextCase{R"("a\"b\\c\nd")", "a\"b\\c\nd"},
                      TextCase{R"("\u00e9")", "\xC3\xA9"}, TextCase{"12", "12"}, TextCase{"-7", "-7"},
                      TextCase{"0", "0"}, TextCase{"18446744073709551615", "18446744073709551615"},
                      TextCase{"-9223372036854775808", "-9223372036854775808"}, TextCase{"12.0", "12"},
                      TextCase{"-3.0", "-3"}, TextCase{"1.5", "1.5"}, TextCase{"0.1", "0.1"}, TextCase{"1e2", "100"},
                      TextCase{"true", "true"}, TextCase{"false", "false"}, TextCase{"null", "null"},
                      TextCase{R"({"b":1,"a":[1,"x"]})", R"({"b":1,"a":[1,"x"]})"}, TextCase{"[ ]", "[]"}));

TEST(NodeText, AbsentNodeIsEmpty) {
    const Json doc = parsed(R"({"a":{"b":1}})");
    EXPECT_EQ(nodeText(nullptr), "");
    EXPECT_EQ(nodeText(doc, "missing"), "");
    EXPECT_EQ(nodeText(doc, "A"), "") << "names match case-sensitively";
    EXPECT_EQ(nodeText(member(member(doc, "a"), "b")), "1");
    // The inner lookup finds no x and returns null, which the outer one and nodeText() pass on as
    // empty text.
    EXPECT_EQ(nodeText(member(member(doc, "x"), "b")), "");
}

TEST(Member, OnlyObjectsHaveMembers) {
    const Json doc = parsed(R"({"arr":[10,20],"s":"text","o":{"k":"v"}})");
    // The pointer leads into the document itself, not to a copy, so it must not outlive doc.
    EXPECT_EQ(member(doc, "arr"), &doc["arr"]);
    EXPECT_EQ(member(member(doc, "arr"), "k"), nullptr);
    EXPECT_EQ(member(member(doc, "s"), "k"), nullptr);
    EXPECT_EQ(member(static_cast<const Json*>(nullptr), "k"), nullptr);
    EXPECT_EQ(nodeText(member(member(doc, "o"), "k")), "v");
}

TEST(At, ReachesOnlyElementsPresent) {
    const Json doc = parsed(R"({"arr":[10,20],"o":{"0":1}})");
    const Json* arr = member(doc, "arr");
    EXPECT_EQ(nodeText(at(arr, 0)), "10");
    EXPECT_EQ(nodeText(at(arr, 1)), "20");
    EXPECT_EQ(at(arr, 2), nullptr);
    // The object does have a member named "0", but an index reaches array elements only.
    EXPECT_EQ(at(member(doc, "o"), 0), nullptr);
    EXPECT_EQ(at(static_cast<const Json*>(nullptr), 0), nullptr);
    EXPECT_EQ(elementCount(arr), 2u);
    // Members of an object are not elements, so the count is 0 although o holds one.
    EXPECT_EQ(elementCount(member(doc, "o")), 0u);
    EXPECT_EQ(elementCount(nullptr), 0u);
}

TEST(DumpCompact, InvalidUtf8DoesNotThrow) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    const Json j =
        Json::array({std::string("a\xff"
                                 "b")});
    // The lone FF byte comes out as EF BF BD, the UTF-8 form of the replacement character U+FFFD,
    // and the text around it is kept.
    EXPECT_EQ(dumpCompact(j),
              "[\"a\xEF\xBF\xBD"
              "b\"]");
}

}  // namespace
}  // namespace tolmo
