#include "core/records/server_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/records/json_valid.h"

namespace tolmo {
namespace {

using records::LogStep;

class LogRecordsTest : public ::testing::Test {
protected:
    // A step record filled in every field, with texts that need escaping.
    static LogStep filledStep() {
        LogStep s;
        s.id = "0f8e2c1a-1b2c-4d5e-8f90-a1b2c3d4e5f6";
        s.steps_id = "s-1";
        s.activity_id = "run-1";
        s.name = "Check \"valve\"";
        s.steps_type = "decision";
        s.rule = "between";
        s.value_1 = "1";
        s.value_2 = "9";
        s.value_type = "integer";
        s.input_value_decision = "yes";
        s.selected = 1;
        s.created_at = "2024-05-06 07:08:09.123";
        s.created_by = {102, "Caro usu\xC3\xA1rio", "a@b.c"};
        s.updated_at = "2024-05-06 07:08:10.000";
        s.updated_by = {INT_MIN, "", ""};
        s.pictograms = {4, 7};
        s.content.json = R"({"a":[1,2]})";
        s.evidences = "[]";
        s.choices = {INT_MAX, 0, -3};
        s.input_value = "line 1\nline 2\ttab\\";
        s.compliance_check_not_ok = 2;
        s.helps = "";
        return s;
    }
};

TEST_F(LogRecordsTest, WritesMembersInFieldOrder) {
    const std::string expected =
        R"({"id":"0f8e2c1a-1b2c-4d5e-8f90-a1b2c3d4e5f6","steps_id":"s-1","activity_id":"run-1",)"
        R"("name":"Check \"valve\"","steps_type":"decision","rule":"between","value_1":"1","value_2":"9",)"
        R"("value_type":"integer","input_value_decision":"yes","selected":1,)"
        R"("created_at":"2024-05-06 07:08:09.123",)"
        "\"created_by\":{\"id\":102,\"name\":\"Caro usu\xC3\xA1rio\",\"email\":\"a@b.c\"},"
        R"("updated_at":"2024-05-06 07:08:10.000","updated_by":{"id":-2147483648,"name":"","email":""},)"
        R"("pictograms":[4,7],"content":{"json":"{\"a\":[1,2]}"},"evidences":"[]",)"
        R"("choices":[2147483647,0,-3],"input_value":"line 1\nline 2\ttab\\","compliance_check_not_ok":2,)"
        R"("helps":""})";
    EXPECT_EQ(writeJson(filledStep()), expected);
}

TEST_F(LogRecordsTest, EmptyRecordWritesEveryMember) {
    EXPECT_EQ(writeJson(records::Status{}),
              R"({"log_type":"","id":"","content":"","paused_time":0,"execution_time":"",)"
              R"("compliance_check_ok":0,"compliance_check_nok":0})");
    EXPECT_EQ(writeJson(records::LogSteps2{}), R"({"log_type":"","id":"","logs_step":{"evidences":[]}})");
    EXPECT_EQ(writeJson(records::Revisions{}), "{}");
    EXPECT_EQ(writeJson(records::Process{{{}, {}}}), R"({"revisions":[{},{}]})");
}

TEST_F(LogRecordsTest, StepRoundTrips) {
    const records::LogSteps rec{"steps", "4a1b", filledStep()};
    const std::string text = writeJson(rec);
    ASSERT_TRUE(IsValidJson(text));
    EXPECT_EQ(readRecord<records::LogSteps>(text), rec);
    EXPECT_EQ(writeJson(readRecord<records::LogSteps>(text)), text);
}

TEST_F(LogRecordsTest, HeaderAndStatusRoundTrip) {
    records::LogHeader h;
    h.log_type = "header";
    h.id = "run-1";
    h.content = {"process",
                 31,
                 1,
                 "Pump",
                 77,
                 3,
                 "Published",
                 R"({"steps":[]})",
                 "00:30:00",
                 "P-31",
                 "Run",
                 5,
                 "Line 2",
                 9,
                 "2024-05-06 07:08:09.123",
                 {102, "U", "u@x"},
                 "2024-05-06 07:08:09.123",
                 {103, "V", "v@x"},
                 2};
    EXPECT_EQ(readRecord<records::LogHeader>(writeJson(h)), h);

    const records::Status st{"status", "run-1", "end", 12, "00:01:02", 3, 1};
    EXPECT_EQ(readRecord<records::Status>(writeJson(st)), st);
}

TEST_F(LogRecordsTest, StoredEvidenceRecordReadsBack) {
    // A stored step record read as LogSteps2 keeps only the evidences, whatever else it holds.
    const std::string stored =
        R"({"log_type":"steps","id":"r1","logs_step":{"id":"x","steps_id":"s-1",)"
        R"("evidences":[{"id":"e1","evidence_type":"photo","created_at":"t","created_by":{"id":1,"name":"n","email":"m"},)"
        R"("url":"pending:/evidences/e1.jpg","size":10},{"id":"e2","evidence_type":"video","url":""}],"helps":"[]"}})";
    const records::LogSteps2 r = readRecord<records::LogSteps2>(stored);
    EXPECT_EQ(r.log_type, "steps");
    EXPECT_EQ(r.id, "r1");
    ASSERT_EQ(r.logs_step.evidences.size(), 2u);
    EXPECT_EQ(r.logs_step.evidences[0],
              (records::Evidences{"e1", "photo", "t", {1, "n", "m"}, "pending:/evidences/e1.jpg"}));
    EXPECT_EQ(r.logs_step.evidences[1].evidence_type, "video");
    EXPECT_EQ(r.logs_step.evidences[1].created_by, records::LogCreatedBy{});

    // A step record whose "evidences" is a text (as LogStep writes it) reads with no evidences.
    EXPECT_TRUE(readRecord<records::LogSteps2>(writeJson(records::LogSteps{"steps", "r2", filledStep()}))
                    .logs_step.evidences.empty());
}

TEST_F(LogRecordsTest, InvalidUtf8InATextIsReplacedNotThrown) {
    records::Evidences e;
    e.id = std::string("bad\xff");
    std::string text;
    ASSERT_NO_THROW(text = writeJson(e));
    EXPECT_EQ(readRecord<records::Evidences>(text).id, "bad\xEF\xBF\xBD");
}

TEST_F(LogRecordsTest, RecordToNodeKeepsFieldOrderForFurtherEditing) {
    Json node = recordToNode(records::Evidences{"e1", "photo", "t", {}, "u"});
    ASSERT_TRUE(node.is_object());
    std::string keys;
    for (const auto& [key, value] : node.items()) keys += key + ",";
    EXPECT_EQ(keys, "id,evidence_type,created_at,created_by,url,");
    node["url"] = "https://m/e1.jpg";
    EXPECT_EQ(recordFromNode<records::Evidences>(node).url, "https://m/e1.jpg");
}

}  // namespace
}  // namespace tolmo
