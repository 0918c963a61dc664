// The saved process's one field list: the record file, the JSON form and the session's copy all
// carry every field, and opening a saved process hands the process screen its revision, read once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/records/local_records.h"
#include "core/records/record_json.h"
#include "core/records/revision.h"
#include "core/screens/app.h"
#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "support/fake_ports.h"
#include "support/signed_in.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

// Every field with a value of its own, one text absent.
ProcessSave distinctProcess() {
    // Values go to fields by position, so a field added to ProcessSave needs its value at the same
    // place here. As no two fields of a kind share a value, a mix-up of two of them shows in a
    // comparison.
    ProcessSave p{7,
                  Text{"PR-0007"},
                  Text{"Bomba"},
                  12,
                  31,
                  Text{"Bomba 3"},
                  2,
                  Text{"Inspection"},
                  99,
                  Text{"2024-01-02 03:04:05"},
                  Text{"2024-02-03 04:05:06"},
                  Text{"00:30"},
                  1,
                  4,
                  3,
                  Text{"Active"},
                  41,
                  Text{"Ana"},
                  42,
                  Text{"Bruno"},
                  43,
                  Text{"Carla"},
                  44,
                  Text{"Davi"},
                  Text{R"({"diagram":{"steps":[{"id":"b"}]}})"},
                  Text{R"({"total_records":1,"steps":[{"id":"b"}]})"}};
    // Reset afterwards rather than left out above, which keeps the positions intact. It makes the
    // round trips prove that an absent text comes back absent.
    p.processCustomersProcessesId.reset();
    return p;
}

TEST(SavedProcessFields, JsonFormCarriesEveryFieldOfTheRecordFileInItsOrder) {
    const ProcessSave p = distinctProcess();
    const Json j = recordToNode(p);
    const auto& shape = recordShape<ProcessSave>();
    // Equal sizes are required first, because the loop below indexes the shape's members by the
    // JSON's count.
    ASSERT_EQ(j.size(), shape.members.size());
    std::size_t i = 0;
    // Names are compared place by place, so a member that is present but out of order fails too.
    for (const auto& [name, value] : j.items()) EXPECT_EQ(name, shape.members[i++].name);
    EXPECT_TRUE(j["processCustomersProcessesId"].is_null());
    EXPECT_EQ(j["processRevisionsSequential"], 4);
    EXPECT_EQ(recordFromNode<ProcessSave>(j), p);
    // The same process goes through the record file's encoding, so both forms are held to the same
    // value.
    const auto fromFile = decodeRecord<ProcessSave>(encodeRecord(p));
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    EXPECT_EQ(*fromFile, p);
}

TEST(SavedProcessFields, SessionCopyGoesBothWaysAndLeavesTheRestOfTheSession) {
    Ports ports;
    Config c(sessionPorts(ports));
    // Signed in before the copy, so a copy that reset the session would lose the token and the
    // user id checked below.
    signIn(c, {.jwt = "token", .user_id = 5});
    copyProcessSaveToConfig(distinctProcess(), c);
    EXPECT_EQ(processSaveFromConfig(c), distinctProcess());
    // A round trip would still pass if two fields were swapped in both directions. Reading one
    // session field by its own name catches that.
    EXPECT_EQ(c.processCreatedByUserName, Text{"Carla"});
    EXPECT_EQ(c.jwt, Text{"token"});
    EXPECT_EQ(c.user_id, 5);
}

struct SavedRig : FakePorts {
    Frames f;
    // Declared after the frames, so the app is destroyed first, while the scheduler it was given
    // still exists.
    std::unique_ptr<App> app;
    SavedRig() {
        app = std::make_unique<App>(ports, f.scheduler);
        app->ensureConfig();
        // A plain Screen is registered under the name "Process", which leaves the handed revision
        // for the test to take.
        app->addScreen("Process", [](App& a) { return std::make_unique<Screen>("Process", a.scheduler()); });
    }
};

TEST(SavedProcessOpen, HandsTheParsedRevisionOnceThenTheSessionIsRead) {
    SavedRig rig;
    ASSERT_TRUE(writeSavedProcess(rig.files, distinctProcess()).ok());
    ASSERT_TRUE(openSavedProcess(*rig.app, 7).ok());
    EXPECT_EQ(rig.app->config()->processName, Text{"Bomba"});
    // What the session says now is not what the process screen gets: it takes the handed revision.
    rig.app->config()->jsonSteps = R"({"total_records":1,"steps":[{"id":"other"}]})";
    // Step "b" comes from the saved texts, though the session's steps were changed to "other"
    // after the opening. The revision was therefore parsed at opening, not on this call.
    const auto handed = rig.app->takeRevision();
    ASSERT_EQ(handed->steps.steps.size(), 1u);
    EXPECT_EQ(handed->steps.steps[0].id, "b");
    EXPECT_EQ(handed->diagram.diagram.steps.size(), 1u);
    EXPECT_EQ(handed->stepsTree["steps"][0]["id"], "b");
    // Taken once: a later screen reads the session's documents.
    EXPECT_EQ(rig.app->takeRevision()->steps.steps[0].id, "other");
}

TEST(SavedProcessOpen, ADamagedCopyLeavesTheSessionAndTheScreen) {
    SavedRig rig;
    ASSERT_TRUE(rig.files.createDirectory("/process").ok());
    ASSERT_TRUE(rig.files.writeAll("/process/7.kro", "not a record").ok());
    EXPECT_FALSE(openSavedProcess(*rig.app, 7).ok());
    // The session is filled only after the record has been decoded, so a failure leaves the id at
    // 0 rather than a half-copied process.
    EXPECT_EQ(rig.app->config()->processId, 0);
    // The damaged file is kept, not deleted.
    EXPECT_TRUE(rig.files.exists("/process/7.kro"));
}

TEST(Revision, TextThatIsNotJsonGivesNoSteps) {
    // The result is used without a null test: even when neither text can be parsed there is a
    // revision, with empty lists and a null tree.
    const auto r = parseRevision("{not json", "");
    EXPECT_TRUE(r->steps.steps.empty());
    EXPECT_TRUE(r->diagram.diagram.steps.empty());
    EXPECT_TRUE(r->stepsTree.is_null());
}

}  // namespace
}  // namespace tolmo::test
