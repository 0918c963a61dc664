/*
 * Checks the log records, plain structs that writeJson() turns into JSON text and readRecord()
 * reads back, or that pass through an editable Json node with recordToNode() and recordFromNode().
 * Members are written in the order of the struct's fields. Reading takes the members the struct
 * knows, skips others and leaves a default where one is missing, so a narrow struct can read a
 * wider stored record.
 */
#include "core/records/server_records.h"

#include <gtest/gtest.h>

#include <string>

namespace tolmo {
namespace {

class LogRecordsTest : public ::testing::Test {};

TEST_F(LogRecordsTest, EmptyRecordWritesEveryMember) {
    // Unset texts and numbers come out as "" and 0 and are not left out or written as null.
    EXPECT_EQ(writeJson(records::Status{}),
              R"({"log_type":"","id":"","content":"","paused_time":0,"execution_time":"",)"
              R"("compliance_check_ok":0,"compliance_check_nok":0})");
    EXPECT_EQ(writeJson(records::LogSteps2{}), R"({"log_type":"","id":"","logs_step":{"evidences":[]}})");
    EXPECT_EQ(writeJson(records::Revisions{}), "{}");
    // The braces give the record a list of two empty revisions, and each must still appear as its
    // own {}.
    EXPECT_EQ(writeJson(records::Process{{{}, {}}}), R"({"revisions":[{},{}]})");
}

TEST_F(LogRecordsTest, HeaderAndStatusRoundTrip) {
    records::LogHeader h;
    h.log_type = "header";
    h.id = "run-1";
    // Filled by position, so the order must follow the fields. One value is itself JSON text,
    // whose quotes have to survive being escaped and read back.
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
    // The stored e2 has no created_by at all, and the missing member reads as a default value, not
    // as an error.
    EXPECT_EQ(r.logs_step.evidences[1].created_by, records::LogCreatedBy{});
}

TEST_F(LogRecordsTest, InvalidUtf8InATextIsReplacedNotThrown) {
    records::Evidences e;
    e.id = std::string("bad\xff");
    std::string text;
    ASSERT_NO_THROW(text = writeJson(e));
    // The single byte FF becomes the three bytes of U+FFFD, so the four bytes written come back as
    // six.
    EXPECT_EQ(readRecord<records::Evidences>(text).id, "bad\xEF\xBF\xBD");
}

TEST_F(LogRecordsTest, RecordToNodeKeepsFieldOrderForFurtherEditing) {
    Json node = recordToNode(records::Evidences{"e1", "photo", "t", {}, "u"});
    ASSERT_TRUE(node.is_object());
    std::string keys;
    for (const auto& [key, value] : node.items()) keys += key + ",";
    // Alphabetical order would begin with created_at. Setting url afterwards changes the existing
    // member and adds no second one.
    EXPECT_EQ(keys, "id,evidence_type,created_at,created_by,url,");
    node["url"] = "https://m/e1.jpg";
    EXPECT_EQ(recordFromNode<records::Evidences>(node).url, "https://m/e1.jpg");
}

}  // namespace
}  // namespace tolmo
