// The process fields read from a platform reply: each from its own member, of the process or of its
// revision, and the fields the reply does not give left as they were.
#include "core/records/process_reply.h"

#include <gtest/gtest.h>

namespace tolmo {
namespace {

TEST(ProcessReply, EveryFieldFromItsOwnMemberAndTheRestKept) {
    const Result<Json> reply = parseJson(R"({"id":7,"name":"Troca","customers_processes_id":"PR-7",
        "certification_cycle":12,"assets":{"id":31,"name":"Bomba"},"processes_types":{"id":2,"name":"Insp"},
        "created_by_user":{"id":3,"name":"Ana"},"updated_by_user":{"id":4,"name":"Bruno"},
        "revisions":[{"id":5,"processes_status":{"id":2,"name":"Draft"}},
                     {"id":9,"created_at":"c9","updated_at":"u9","duration":"00:30:00","compliance_check":1,
                      "sequential":"6","processes_status":{"id":1,"name":"Active"},
                      "created_by_user":{"id":10,"name":"Carla"},"updated_by_user":{"id":11,"name":"Davi"}}]})");
    ASSERT_TRUE(reply.ok());
    ProcessSave fields;
    fields.processId = 70;
    fields.jsonDiagram = "{}";
    fields.jsonSteps = "[]";
    readProcessReply(&*reply, fields);
    const ProcessSave expected{70,   "PR-7", "Troca",    12,    31, "Bomba", 2,        "Insp", 9,
                               "c9", "u9",   "00:30:00", 1,     6,  1,       "Active", 10,     "Carla",
                               11,   "Davi", 3,          "Ana", 4,  "Bruno", "{}",     "[]"};
    EXPECT_EQ(fields, expected);

    // Texts are text values of any member, "-" only for a null code or equipment.
    const Result<Json> odd = parseJson(R"({"name":12.0,"assets":null,"processes_types":{"name":null}})");
    ASSERT_TRUE(odd.ok());
    readProcessReply(&*odd, fields);
    EXPECT_EQ(fields.processName, Text{"12"});
    EXPECT_EQ(fields.processCustomersProcessesId, Text{""});
    EXPECT_EQ(fields.processAssetsName, Text{"-"});
    EXPECT_EQ(fields.processProcessesTypesName, Text{"null"});
    EXPECT_EQ(fields.processRevisionsId, 0);
    EXPECT_EQ(fields.processRevisionsUpdatedAt, Text{""});
    EXPECT_EQ(fields.jsonSteps, Text{"[]"});
}

}  // namespace
}  // namespace tolmo
