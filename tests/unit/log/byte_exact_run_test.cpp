// A run through every step kind with compliance checking on, notes, helps, photos and a video,
// decisions and choices: each record file holds exactly the text of its expected file, which was
// written out by hand from the record rules (tests/fixtures/log/run/README.md tells the run).
#include <gtest/gtest.h>

#include "logged_run.h"

namespace tolmo::test {
namespace {

constexpr const char* kLogId = "00000000-0000-4000-8000-000000000001";

// The capture path after the camera: the entry of an evidence whose file is stored.
void captured(LoggedRun& r, const char* type, const char* id, const char* time) {
    r.at(time);
    r.e().saveEvidenceLog(type, id);
}

TEST(LogByteExact, EveryRecordOfAFullRunMatchesItsExpectedText) {
    LoggedRun r;
    r.open();  // 09:00:00.000

    r.at("09:00:05.250");
    r.next();  // begin → n1

    r.at("09:00:10.000");
    r.openHelp();
    r.at("09:00:12.500");
    r.openHelp();
    r.at("09:00:15.000");
    r.openHelp();
    captured(r, "photo", "e0000000-0000-4000-8000-000000000001", "09:00:20.000");
    captured(r, "photo", "e0000000-0000-4000-8000-000000000002", "09:00:21.000");
    r.e().nodes().notes->setTextByUser("Seal \"A\" worn\\replaced\nok é\x01");
    r.answerAnomaly(true);
    r.at("09:00:30.000");
    r.next();  // → i1, which asks for a video

    ASSERT_EQ(r.e().runState().actualStepId, "i1");
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    captured(r, "video", "e0000000-0000-4000-8000-000000000003", "09:00:40.000");
    r.answerAnomaly(false);
    r.at("09:00:45.000");
    r.next();  // → d1

    r.validate("15");
    r.answerAnomaly(false);
    r.at("09:01:00.000");
    r.next();  // between 10 and 20: yes branch → c1

    ASSERT_EQ(r.e().runState().actualStepId, "c1");
    r.tap(r.button("alternativeContent", "btAlternative", 1));
    r.answerAnomaly(true);
    r.at("09:01:10.000");
    r.next();  // → y1

    r.tap(r.button("buttonDecisionContent", "btYes"));
    r.answerAnomaly(false);
    r.at("09:01:20.000");
    r.next();  // yes branch → e1, item 1 of 2

    ASSERT_EQ(r.e().runState().actualStepId, "e1");
    r.tap(r.button("buttonDecisionContent", "btYes"));
    captured(r, "photo", "e0000000-0000-4000-8000-000000000004", "09:01:25.000");
    r.at("09:01:30.000");
    r.next();  // → item 2

    r.tap(r.button("buttonDecisionContent", "btNo"));
    r.e().nodes().notes->setTextByUser("No gloves on site");
    r.at("09:01:35.000");
    r.openHelp();
    r.at("09:01:40.000");
    r.next();  // → m1

    r.tap(r.button("alternativeContent", "btAlternative", 0));
    r.tap(r.button("alternativeContent", "btAlternative", 1));
    r.answerAnomaly(false);
    r.at("09:01:50.000");
    r.next();  // → t1

    r.tap(r.button("buttonDecisionContent", "btYes"));
    r.at("09:02:05.500");
    r.next();  // → end: end and status records
    ASSERT_EQ(r.e().runState().actualStep, "end");

    struct Expected {
        const char* file;
        const char* label;
    };
    const Expected expected[] = {
        {"01-header.json", "Header"},
        {"02-begin.json", "Begin"},
        {"03-normal.json", "Normal"},
        {"04-instruction.json", "Instruction"},
        {"05-decision-value.json", "Decision"},
        {"06-only-choice.json", "Choices"},
        {"07-decision-yes-no.json", "Decision"},
        {"08-epi-item-1.json", "Epi/Tool"},
        {"09-epi-item-2.json", "Epi/Tool"},
        {"10-multiple-choice.json", "Choices"},
        {"11-tool-item-1.json", "Epi/Tool"},
        {"12-end.json", "End"},
        {"13-status.json", "Finish"},
    };
    const std::vector<LogSave> records = r.records();
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        const LogSave& got = records[i];
        EXPECT_EQ(got.logId, Text{kLogId});
        EXPECT_EQ(got.processId, 44);
        EXPECT_EQ(got.processRevisionsId, 9);
        EXPECT_EQ(got.type, Text{expected[i].label});
        EXPECT_EQ(orEmpty(got.jsonHeader), expectedText(std::string("run/expected/") + expected[i].file));
    }
    // Files named by their own GUIDs, never the record's: header file 2, begin file 4, ... status 29.
    const std::vector<std::string> paths = r.recordPaths();
    EXPECT_EQ(paths.front(), "/logs/00000000-0000-4000-8000-000000000002.kro");
    EXPECT_EQ(paths.back(), "/logs/00000000-0000-4000-8000-000000000029.kro");

    // One diagnostic line per record, with its prefix and its text.
    EXPECT_TRUE(r.diagnostics.contains("Header: " + expectedText("run/expected/01-header.json")));
    EXPECT_TRUE(r.diagnostics.contains("Step - Choice: " + expectedText("run/expected/10-multiple-choice.json")));
    EXPECT_TRUE(r.diagnostics.contains("Step - EPI/Tool: " + expectedText("run/expected/11-tool-item-1.json")));
    EXPECT_TRUE(r.diagnostics.contains("Finish: " + expectedText("run/expected/13-status.json")));
}

}  // namespace
}  // namespace tolmo::test
