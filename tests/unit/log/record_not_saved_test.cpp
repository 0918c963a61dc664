// A record that cannot be stored (storage full, no permission) is never lost in silence: the
// technician is told, stays where the record is due, keeps what was already stored, and the next
// press of Next writes it.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/session/config.h"
#include "fakes/faulty_files.h"
#include "logged_run.h"

namespace tolmo::test {
namespace {

std::vector<std::string> labels(const LoggedRun& r) {
    std::vector<std::string> out;
    for (const LogSave& rec : r.records()) out.push_back(orEmpty(rec.type));
    return out;
}

// Every stored file with its bytes.
std::map<std::string, Bytes> stored(const FakeFiles& files) {
    std::map<std::string, Bytes> out;
    for (const std::string& p : files.filePaths()) out[p] = *files.get(p);
    return out;
}

TEST(LogNotSaved, FullStorageKeepsTheTechnicianOnTheStepUntilNextWritesIt) {
    struct Case {
        const char* language;
        const char* title;
        const char* textStart;
    };
    const Case cases[] = {
        {"pt-BR", "Etapa não salva", "Não foi possível salvar esta etapa"},
        {"es-419", "Paso no guardado", "No se pudo guardar este paso"},
        {"en", "Step not saved", "This step could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LoggedRun r;
        r.app.ensureConfig().language = c.language;
        r.open();
        r.next();  // → n1
        r.e().nodes().notes->setTextByUser("valve loose");
        r.e().saveEvidenceLog("photo", "ev-1");
        r.openHelp();
        r.answerAnomaly(true);
        const auto before = stored(r.files);
        const auto history = r.e().totals().histotyCompliance;
        const auto panels = r.e().panelList().size();

        r.files.setFull(true);
        for (int press = 0; press < 2; ++press) {
            r.e().nodes().panelModal->active = false;
            r.next();
            EXPECT_EQ(r.e().runState().actualStepId, "n1");
            EXPECT_EQ(r.e().runState().page, 1);
            EXPECT_EQ(r.e().panelList().size(), panels);
            EXPECT_EQ(r.e().totals().histotyCompliance, history);
            EXPECT_TRUE(r.e().nodes().panelModal->active);
            EXPECT_EQ(r.e().nodes().titleProblem->text, c.title);
            EXPECT_EQ(r.e().nodes().textProblem->text.rfind(c.textStart, 0), 0u) << r.e().nodes().textProblem->text;
            EXPECT_TRUE(r.e().nodes().btNext->interactable);
            // What the step holds stays for the next try; nothing stored before changed.
            EXPECT_EQ(r.e().nodes().notes->text, "valve loose");
            EXPECT_EQ(r.e().answers().evidenceLogs.size(), 1u);
            EXPECT_EQ(r.e().answers().help, 1);
            EXPECT_EQ(stored(r.files), before);
        }
        EXPECT_TRUE(r.diagnostics.contains("Log record not saved (Normal): "));

        r.files.setFull(false);
        r.next();
        EXPECT_EQ(r.e().runState().actualStepId, "i1");
        EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin", "Normal"}));
        const std::string normal = orEmpty(r.records()[2].jsonHeader);
        EXPECT_NE(normal.find(R"("input_value":"valve loose")"), std::string::npos);
        EXPECT_NE(normal.find(R"("id":"ev-1")"), std::string::npos);
        EXPECT_NE(normal.find(R"("compliance_check_not_ok":1)"), std::string::npos);
        for (const auto& [path, bytes] : before) EXPECT_EQ(r.files.get(path), bytes) << path;
    }
}

TEST(LogNotSaved, AHeaderRefusedAtStartIsWrittenByTheFirstNextBeforeTheBeginRecord) {
    LoggedRun r("straight");
    FaultyFiles& faulty = r.disk;
    faulty.failCall(FaultyFiles::Op::CreateDirectory, 1);  // "/logs" cannot be made: no permission
    r.open();
    EXPECT_TRUE(r.e().nodes().panelModal->active);
    EXPECT_EQ(r.e().nodes().titleProblem->text, "Step not saved");
    EXPECT_TRUE(r.e().recordsPending());
    EXPECT_TRUE(r.records().empty());

    r.e().nodes().panelModal->active = false;
    r.next();
    EXPECT_FALSE(r.e().nodes().panelModal->active);
    EXPECT_FALSE(r.e().recordsPending());
    EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin", "End", "Finish"}));
}

TEST(LogNotSaved, EndAndStatusRecordsWaitOnTheEndPanelForNext) {
    // Writes of the straight run: 1 header, 2 begin, 3 end, 4 status.
    struct Case {
        int failingWrite;
        std::vector<std::string> beforeRetry;
    };
    const Case cases[] = {
        {3, {"Header", "Begin"}},
        {4, {"Header", "Begin", "End"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingWrite);
        LoggedRun r("straight");
        r.files.failWrite(c.failingWrite);
        r.open();
        r.next();
        ASSERT_EQ(r.e().runState().actualStep, "end");
        EXPECT_TRUE(r.e().nodes().panelModal->active);
        EXPECT_EQ(labels(r), c.beforeRetry);
        EXPECT_TRUE(r.e().nodes().btNext->interactable);  // the only way to store them
        EXPECT_FALSE(r.e().nodes().btBack->interactable);

        r.next();
        EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin", "End", "Finish"}));
        EXPECT_FALSE(r.e().nodes().btNext->interactable);
        EXPECT_EQ(r.e().runState().actualStep, "end");
        r.e().BtNext();  // nothing more to store: nothing happens
        EXPECT_EQ(r.records().size(), 4u);
    }
}

// A write that put its file in place and then failed (the flush of the folder) is retried under
// the same name with the same record id: the run keeps one file per record, not two.
TEST(LogNotSaved, ARetryAfterAWriteThatLandedReplacesItInsteadOfAddingASecond) {
    // Writes of the straight run: 1 header, 2 begin, 3 end, 4 status.
    const std::vector<std::string> all = {"Header", "Begin", "End", "Finish"};
    for (int failing = 1; failing <= 4; ++failing) {
        SCOPED_TRACE(all[static_cast<std::size_t>(failing - 1)]);
        LoggedRun r("straight");
        FaultyFiles& faulty = r.disk;
        faulty.failFolderFlushOfWrite(failing);
        r.open();
        if (failing > 1) r.next();
        ASSERT_TRUE(r.e().nodes().panelModal->active);
        EXPECT_EQ(r.e().nodes().titleProblem->text, "Step not saved");
        // The failed write left its file.
        const std::vector<std::string> landed = r.recordPaths();
        ASSERT_EQ(landed.size(), static_cast<std::size_t>(failing));
        const LogSave first = r.records().back();

        r.e().nodes().panelModal->active = false;
        r.next();
        if (failing == 2) r.next();  // the begin record stored, Next goes on to the end
        EXPECT_FALSE(r.e().nodes().panelModal->active);
        EXPECT_EQ(labels(r), all);
        const std::vector<std::string> paths = r.recordPaths();
        EXPECT_EQ(paths.size(), 4u);
        // The record retried is in the file its failed write made, with the same record id.
        const std::vector<LogSave> records = r.records();
        const LogSave& again = records[static_cast<std::size_t>(failing - 1)];
        EXPECT_NE(std::find(paths.begin(), paths.end(), landed.back()), paths.end());
        const auto id = [](const LogSave& rec) {
            const auto j = nlohmann::json::parse(orEmpty(rec.jsonHeader));
            return j.contains("logs_step") ? j["logs_step"]["id"].get<std::string>() : j["id"].get<std::string>();
        };
        EXPECT_EQ(id(again), id(first));
        EXPECT_EQ(again.type, first.type);
    }
}

// A record whose write failed is not written again once its step is left by Back or by leaving
// the run: what that write left goes, and the step's next record is the only one of it.
TEST(LogNotSaved, LeavingAStepWhoseRecordFailedWithdrawsWhatItsWriteLeft) {
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "exit" : "Back");
        LoggedRun r;
        FaultyFiles& faulty = r.disk;
        r.open();
        r.next();  // → n1 (writes: 1 header, 2 begin)
        ASSERT_EQ(r.e().runState().actualStepId, "n1");
        faulty.failFolderFlushOfWrite(3);
        r.answerAnomaly(false);
        r.next();
        ASSERT_EQ(r.e().runState().actualStepId, "n1");
        ASSERT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin", "Normal"}));
        r.e().nodes().panelModal->active = false;
        if (exit) {
            r.tap(r.screen->find("btMenu"));
            r.tap(r.screen->find("btExit"));
            r.seconds(0.3);
            r.tap(r.screen->find("menuExitButton"));
            EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin"}));
            EXPECT_TRUE(r.diagnostics.contains("Log record withdrawn: /logs/"));
            continue;
        }
        r.e().BtBack();
        r.seconds(0.6);
        ASSERT_EQ(r.e().runState().actualStepId, "b");
        EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin"}));
        EXPECT_TRUE(r.diagnostics.contains("Log record withdrawn: /logs/"));

        r.next();  // begin left again: its second record
        r.answerAnomaly(false);
        r.next();
        EXPECT_EQ(r.e().runState().actualStepId, "i1");
        EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin", "Begin", "Normal"}));
    }
}

// Leaving the run drops a record that is still waiting: the exit confirmation tries it again, and
// says so while it cannot be stored.
TEST(LogNotSaved, ExitConfirmationRetriesWaitingRecordsAndWarnsWhileTheyFail) {
    const std::string warning = "Some records of this run could not be saved on the device";
    const std::string plain = "Do you want to exit the process?";
    LoggedRun r("straight");
    r.files.setFull(true);
    r.open();  // the header cannot be stored
    ASSERT_TRUE(r.e().recordsPending());
    r.e().nodes().panelModal->active = false;

    Node* text = r.screen->find("menuExitText");
    r.tap(r.screen->find("btMenu"));
    r.tap(r.screen->find("btExit"));
    EXPECT_EQ(text->text.rfind(warning, 0), 0u) << text->text;
    EXPECT_FALSE(r.e().nodes().panelModal->active);  // the confirmation says it; no second message
    EXPECT_TRUE(r.records().empty());

    r.files.setFull(false);
    r.tap(r.screen->find("btMenu"));
    r.tap(r.screen->find("btExit"));
    EXPECT_EQ(text->text.rfind(plain, 0), 0u) << text->text;
    EXPECT_FALSE(r.e().recordsPending());
    EXPECT_EQ(labels(r), (std::vector<std::string>{"Header"}));
}

// The end panel's way home asks first, with the menu's warning, only while a record of the run
// still cannot be stored.
TEST(LogNotSaved, EndPanelsWayHomeWarnsWhileTheEndRecordsWait) {
    // Writes of the straight run: 1 header, 2 begin, 3 end, 4 status.
    LoggedRun r("straight");
    r.files.failWrite(3);
    r.open();
    r.next();
    ASSERT_EQ(r.e().runState().actualStep, "end");
    ASSERT_TRUE(r.e().recordsPending());
    r.e().nodes().panelModal->active = false;
    r.files.setFull(true);  // the retry fails too
    r.frame();

    r.tap(r.screen->find("btEndHome"));
    EXPECT_TRUE(r.e().nodes().panelMenu->active);
    r.seconds(0.25);
    EXPECT_TRUE(r.e().nodes().backExit->active);
    EXPECT_EQ(r.screen->find("menuExitText")->text.rfind("Some records of this run could not be saved", 0), 0u);
    EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin"}));
}

}  // namespace
}  // namespace tolmo::test
