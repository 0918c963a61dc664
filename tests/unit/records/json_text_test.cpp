#include "core/records/json_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace tolmo {
namespace {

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
    for (const char* text : {"", "   ", "{", "{\"a\":1,}", "[1] [2]", "{\"a\":1} // c", "/* c */ 1", "{'a':1}",
                             "\"\xff\""}) {
        Result<Json> r = parseJson(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_FALSE(r.error().empty());
    }
}

TEST(ParseJson, RejectsDeepNesting) {
    const std::string bomb = std::string(100'000, '{') + std::string(100'000, '}');
    Result<Json> r = parseJson(bomb);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("deep"), std::string::npos);
}

TEST(ParseJson, KeepsMemberOrder) {
    const Json j = parsed(R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
    EXPECT_EQ(dumpCompact(j), R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
}

struct TextCase {
    const char* json;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.json; }

class NodeTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(NodeTextTable, GivesTheTextValue) {
    const Json doc = parsed(std::string("{\"v\":") + GetParam().json + "}");
    EXPECT_EQ(nodeText(doc, "v"), GetParam().text) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeTextTable,
    ::testing::Values(TextCase{R"("plain")", "plain"}, TextCase{R"("")", ""},
                      TextCase{R"("a\"b\\c\nd")", "a\"b\\c\nd"}, TextCase{R"("\u00e9")", "\xC3\xA9"},
                      TextCase{"12", "12"}, TextCase{"-7", "-7"}, TextCase{"0", "0"},
                      TextCase{"18446744073709551615", "18446744073709551615"},
                      TextCase{"-9223372036854775808", "-9223372036854775808"}, TextCase{"12.0", "12"},
                      TextCase{"-3.0", "-3"}, TextCase{"1.5", "1.5"}, TextCase{"0.1", "0.1"},
                      TextCase{"1e2", "100"}, TextCase{"true", "true"}, TextCase{"false", "false"},
                      TextCase{"null", "null"}, TextCase{R"({"b":1,"a":[1,"x"]})", R"({"b":1,"a":[1,"x"]})"},
                      TextCase{"[ ]", "[]"}));

TEST(NodeText, AbsentNodeIsEmpty) {
    const Json doc = parsed(R"({"a":{"b":1}})");
    EXPECT_EQ(nodeText(nullptr), "");
    EXPECT_EQ(nodeText(doc, "missing"), "");
    EXPECT_EQ(nodeText(doc, "A"), "") << "names match case-sensitively";
    EXPECT_EQ(nodeText(member(member(doc, "a"), "b")), "1");
    EXPECT_EQ(nodeText(member(member(doc, "x"), "b")), "");
}

TEST(Member, OnlyObjectsHaveMembers) {
    const Json doc = parsed(R"({"arr":[10,20],"s":"text","o":{"k":"v"}})");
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
    EXPECT_EQ(at(member(doc, "o"), 0), nullptr);
    EXPECT_EQ(at(static_cast<const Json*>(nullptr), 0), nullptr);
    EXPECT_EQ(elementCount(arr), 2u);
    EXPECT_EQ(elementCount(member(doc, "o")), 0u);
    EXPECT_EQ(elementCount(nullptr), 0u);
}

TEST(DumpCompact, InvalidUtf8DoesNotThrow) {
    const Json j = Json::array({std::string("a\xff" "b")});
    EXPECT_EQ(dumpCompact(j), "[\"a\xEF\xBF\xBD" "b\"]");
}

}  // namespace
}  // namespace tolmo
