// A record that cannot be stored (storage full, no permission) is never lost in silence: the
// technician is told, stays where the record is due, keeps what was already stored, and the next
// press of Next writes it.
#include <gtest/gtest.h>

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
        r.e().notes->setTextByUser("valve loose");
        r.e().saveEvidenceLog("photo", "ev-1");
        r.openHelp();
        r.answerAnomaly(true);
        const auto before = stored(r.files);
        const auto history = r.e().histotyCompliance;
        const auto panels = r.e().panelList().size();

        r.files.setFull(true);
        for (int press = 0; press < 2; ++press) {
            r.e().panelModal->active = false;
            r.next();
            EXPECT_EQ(r.e().actualStepId, "n1");
            EXPECT_EQ(r.e().page, 1);
            EXPECT_EQ(r.e().panelList().size(), panels);
            EXPECT_EQ(r.e().histotyCompliance, history);
            EXPECT_TRUE(r.e().panelModal->active);
            EXPECT_EQ(r.e().titleProblem->text, c.title);
            EXPECT_EQ(r.e().textProblem->text.rfind(c.textStart, 0), 0u) << r.e().textProblem->text;
            EXPECT_TRUE(r.e().btNext->interactable);
            // What the step holds stays for the next try; nothing stored before changed.
            EXPECT_EQ(r.e().notes->text, "valve loose");
            EXPECT_EQ(r.e().evidenceLogs.size(), 1u);
            EXPECT_EQ(r.e().help, 1);
            EXPECT_EQ(stored(r.files), before);
        }
        EXPECT_TRUE(r.diagnostics.contains("Log record not saved (Normal): "));

        r.files.setFull(false);
        r.next();
        EXPECT_EQ(r.e().actualStepId, "i1");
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
    FaultyFiles faulty(r.files);
    faulty.failCall(FaultyFiles::Op::CreateDirectory, 1);  // "/logs" cannot be made: no permission
    r.ports.files = &faulty;
    r.open();
    EXPECT_TRUE(r.e().panelModal->active);
    EXPECT_EQ(r.e().titleProblem->text, "Step not saved");
    EXPECT_TRUE(r.e().recordsPending());
    EXPECT_TRUE(r.records().empty());

    r.e().panelModal->active = false;
    r.next();
    EXPECT_FALSE(r.e().panelModal->active);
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
        ASSERT_EQ(r.e().actualStep, "end");
        EXPECT_TRUE(r.e().panelModal->active);
        EXPECT_EQ(labels(r), c.beforeRetry);
        EXPECT_TRUE(r.e().btNext->interactable);  // the only way to store them
        EXPECT_FALSE(r.e().btBack->interactable);

        r.next();
        EXPECT_EQ(labels(r), (std::vector<std::string>{"Header", "Begin", "End", "Finish"}));
        EXPECT_FALSE(r.e().btNext->interactable);
        EXPECT_EQ(r.e().actualStep, "end");
        r.e().BtNext();  // nothing more to store: nothing happens
        EXPECT_EQ(r.records().size(), 4u);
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
    r.e().panelModal->active = false;

    Node* text = r.screen->find("menuExitText");
    r.tap(r.screen->find("btMenu"));
    r.tap(r.screen->find("btExit"));
    EXPECT_EQ(text->text.rfind(warning, 0), 0u) << text->text;
    EXPECT_FALSE(r.e().panelModal->active);  // the confirmation says it; no second message
    EXPECT_TRUE(r.records().empty());

    r.files.setFull(false);
    r.tap(r.screen->find("btMenu"));
    r.tap(r.screen->find("btExit"));
    EXPECT_EQ(text->text.rfind(plain, 0), 0u) << text->text;
    EXPECT_FALSE(r.e().recordsPending());
    EXPECT_EQ(labels(r), (std::vector<std::string>{"Header"}));
}

}  // namespace
}  // namespace tolmo::test
