// Which records a run leaves: one file per record in the order they are made, none for a run left
// early beyond what it passed, the end and status records for a finished run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "logged_run.h"

namespace tolmo::test {
namespace {

std::vector<std::string> labels(const std::vector<LogSave>& records) {
    std::vector<std::string> out;
    for (const LogSave& r : records) out.push_back(orEmpty(r.type));
    return out;
}

nlohmann::json recordJson(const LogSave& r) {
    return nlohmann::json::parse(orEmpty(r.jsonHeader));
}

TEST(LogRunRecords, ExitingOnTheThirdStepKeepsTheHeaderAndTwoStepRecordsOnly) {
    LoggedRun r;
    r.openInApp();
    r.next();  // begin → n1
    r.answerAnomaly(false);
    r.next();  // n1 → i1, the third step
    ASSERT_EQ(r.e().runState().actualStepId, "i1");
    r.e().nodes().notes->setTextByUser("typed, never sent");

    // The menu's exit: menu, exit entry, confirmation; the home screen is loaded and the process
    // screen goes with everything it held.
    r.tap(r.screen->find("btMenu"));
    r.seconds(0.5);
    r.tap(r.screen->find("btExit"));
    r.seconds(0.5);
    r.tap(r.screen->find("menuExitButton"));
    r.seconds(1.5);
    ASSERT_EQ(r.app.screenName(), "Home");
    r.engine = nullptr;
    for (int i = 0; i < 120; ++i) r.frame();

    const auto records = r.records();
    EXPECT_EQ(labels(records), (std::vector<std::string>{"Header", "Begin", "Normal"}));
    EXPECT_EQ(r.files.filePaths(), r.recordPaths());  // nothing but those three files
    for (const LogSave& rec : records) EXPECT_EQ(recordJson(rec).at("id"), orEmpty(records[0].logId));
    EXPECT_EQ(recordJson(records[2]).at("logs_step").at("steps_id"), "n1");
}

TEST(LogRunRecords, BeginStraightToEndGivesFourFilesAndTheRunTimeTable) {
    using namespace std::chrono;
    struct Case {
        milliseconds runTime;
        const char* executionTime;
    };
    const Case cases[] = {
        {minutes{1} + milliseconds{5500}, "00:01:05.5000000"},
        {hours{1}, "01:00:00"},
        {hours{26} + minutes{3} + seconds{4} + milliseconds{250}, "1.02:03:04.2500000"},
        {milliseconds{1}, "00:00:00.0010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executionTime);
        LoggedRun r("straight");
        r.open();
        r.wall.advance(c.runTime);
        r.next();
        ASSERT_EQ(r.e().runState().actualStep, "end");
        EXPECT_FALSE(r.e().nodes().btNext->interactable);

        const auto records = r.records();
        ASSERT_EQ(labels(records), (std::vector<std::string>{"Header", "Begin", "End", "Finish"}));
        const auto status = recordJson(records[3]);
        EXPECT_EQ(status.at("execution_time"), c.executionTime);
        EXPECT_EQ(status.at("paused_time"), 0);
        EXPECT_EQ(status.at("content"), "finished");
        // Begin and end records carry no step data: texts where other steps carry arrays.
        for (const auto* rec : {&records[1], &records[2]}) {
            const auto step = recordJson(*rec).at("logs_step");
            EXPECT_EQ(step.at("name"), "");
            EXPECT_EQ(step.at("content"), nlohmann::json({{"json", ""}}));
            EXPECT_EQ(step.at("evidences"), "");
            EXPECT_EQ(step.at("helps"), "");
            EXPECT_EQ(step.at("pictograms"), nlohmann::json::array());
            EXPECT_EQ(step.at("choices"), nlohmann::json::array());
        }
        // The end record is made when the begin step's record was: its created_at is that time.
        EXPECT_EQ(recordJson(records[2]).at("logs_step").at("created_at"),
                  recordJson(records[1]).at("logs_step").at("updated_at"));
    }
}

}  // namespace
}  // namespace tolmo::test
