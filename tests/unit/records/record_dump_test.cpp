/*
 * Takes local records through their JSON text form and back: encoded bytes are decoded, dumped as
 * a type name with its fields, and encoded again from that text. The round trips compare whole
 * byte strings, so a lost or reordered member would show. The rest pins what is refused, both as
 * JSON input and as encoded bytes.
 */
#include "core/records/record_dump.h"

#include <gtest/gtest.h>

#include "core/records/local_records.h"
#include "core/records/nrbf_writer.h"

namespace tolmo {
namespace {

TEST(RecordDump, ShowsTypeAndFieldsInOrder) {
    // The null Text and the negative number are there to show that the dump writes null rather
    // than an empty string, and keeps the sign.
    const auto r = decodeAnyLocalRecord(encodeRecord(LogSave{Text{"run"}, -5, 9, Text{}, Text{"End"}}));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(
        recordToJsonText(*r),
        R"({"type":"LogSave","fields":{"logId":"run","processId":-5,"processRevisionsId":9,"jsonHeader":null,"type":"End"}})");
}

TEST(RecordDump, WritesFromFieldsOrAWholeDump) {
    const Bytes yes = encodeRecord(Instruction{Text{"YES"}});
    auto fromFields = encodeRecordFromJsonText("Instruction", R"({"option":"YES"})");
    ASSERT_TRUE(fromFields.ok()) << fromFields.error();
    EXPECT_EQ(*fromFields, yes);
    // A whole dump names its type a second time, and that name has to agree with the first
    // argument; RefusesBadInput has the mismatch.
    auto fromDump = encodeRecordFromJsonText("Instruction", R"({"type":"Instruction","fields":{"option":"YES"}})");
    ASSERT_TRUE(fromDump.ok()) << fromDump.error();
    EXPECT_EQ(*fromDump, yes);

    ProcessSave p;
    p.processId = 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minimum has no
    // direct literal of that type.
    p.processAssetsId = -2147483647 - 1;
    p.jsonSteps = "[]";
    const auto dumped = decodeAnyLocalRecord(encodeRecord(p));
    ASSERT_TRUE(dumped.ok());
    const auto again = encodeRecordFromJsonText("ProcessSave", recordToJsonText(*dumped));
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(*again, encodeRecord(p));
}

TEST(RecordDump, RefusesBadInput) {
    // The member set must match exactly: a missing, extra or wrongly typed member fails. The
    // LogSave rows step one past each end of the 32-bit range, then try a fraction and a quoted
    // number. Reading is stricter here than readRecord is with platform replies, where "1" would
    // count as 1.
    const struct {
        const char* type;
        const char* json;
    } cases[] = {
        {"Instruction", ""},
        {"Instruction", "[1]"},
        {"Instruction", "{"},
        {"Instrucao", R"({"option":"YES"})"},
        {"Instruction", R"({})"},
        {"Instruction", R"({"option":3})"},
        {"Instruction", R"({"option":"YES","extra":1})"},
        {"Instruction", R"({"type":"Ambient","fields":{"option":"YES"}})"},
        {"Instruction", R"({"type":"Instruction","fields":[]})"},
        {"LogSave", R"({"logId":null,"processId":2147483648,"processRevisionsId":0,"jsonHeader":null,"type":null})"},
        {"LogSave", R"({"logId":null,"processId":-2147483649,"processRevisionsId":0,"jsonHeader":null,"type":null})"},
        {"LogSave", R"({"logId":null,"processId":1.5,"processRevisionsId":0,"jsonHeader":null,"type":null})"},
        {"LogSave", R"({"logId":null,"processId":"1","processRevisionsId":0,"jsonHeader":null,"type":null})"},
    };
    for (const auto& c : cases) EXPECT_FALSE(encodeRecordFromJsonText(c.type, c.json).ok()) << c.type << " " << c.json;
}

TEST(RecordDump, OnlyTheFiveTypesInTheirShapeAreLocalRecords) {
    // The member is the one Instruction has, so the class name alone causes the refusal. The next
    // line keeps the right name and gives the member the wrong type.
    EXPECT_FALSE(decodeAnyLocalRecord(nrbf::writeClassRecord({"Other", {{"option", Text{"YES"}}}})).ok());
    EXPECT_FALSE(decodeAnyLocalRecord(nrbf::writeClassRecord({"Instruction", {{"option", std::int32_t{1}}}})).ok());
    EXPECT_FALSE(decodeAnyLocalRecord(encodeRecord(Instruction{Text{"x"}}).substr(0, 10)).ok());
    EXPECT_TRUE(decodeAnyLocalRecord(encodeRecord(PictogramsSave{})).ok());
}

}  // namespace
}  // namespace tolmo
