// The power fails at every step of every record file written during a run: afterwards each record
// that the writer reported stored is there whole, and no record file is torn.
#include <gtest/gtest.h>

#include "core/log/execution_log_writer.h"
#include "core/records/record_files.h"
#include "fakes/faulty_files.h"
#include "logged_run.h"

namespace tolmo::test {
namespace {

// Passes records to the App's writer and keeps the text of each one it reports stored (the text
// is the one its diagnostic line carries).
class ReportedRecords : public ExecutionLog {
public:
    ReportedRecords(ExecutionLog& writer, const FakeDiagnosticLog& lines) : writer_(writer), lines_(lines) {}
    Status writeHeader(const HeaderRecord& r) override {
        return keep([&] { return writer_.writeHeader(r); });
    }
    Status writeStep(const StepRecord& r) override {
        return keep([&] { return writer_.writeStep(r); });
    }
    Status writeStatus(const StatusRecord& r) override {
        return keep([&] { return writer_.writeStatus(r); });
    }
    std::vector<std::string> texts;

private:
    template <class F>
    Status keep(F write) {
        const std::size_t first = lines_.lines().size();
        Status s = write();
        if (s)
            for (std::size_t i = first; i < lines_.lines().size(); ++i)
                if (const auto brace = lines_.lines()[i].find('{'); brace != std::string::npos)
                    texts.push_back(lines_.lines()[i].substr(brace));
        return s;
    }
    ExecutionLog& writer_;
    const FakeDiagnosticLog& lines_;
};

// Answers whatever the current panel asks and presses Next, to the end or until nothing moves.
void walk(LoggedRun& r) {
    for (int guard = 0; guard < 40 && r.e().runState().actualStep != "end"; ++guard) {
        if (r.e().nodes().evidence->active) r.e().saveEvidenceLog("photo", "ev-" + std::to_string(guard));
        if (r.widget("labelDecisionContent")) r.validate("15");
        if (Node* yes = r.widget("buttonDecisionContent")) r.tap(yes->find("btYes"));
        if (Node* alt = r.widget("alternativeContent")) r.tap(alt->find("btAlternative"));
        if (r.widget("labelCompliance")) r.answerAnomaly(false);
        r.e().nodes().panelModal->active = false;
        r.wall.advance(std::chrono::milliseconds{1500});
        r.next();
    }
}

struct Outcome {
    std::vector<std::string> reported;
    int steps = 0;
};

Outcome runWithPowerFailingAt(int step, FakeFiles& disk) {
    LoggedRun r;
    FaultyFiles& faulty = r.disk;
    faulty.powerFailsAtStep(step);
    ReportedRecords reported(r.app.logWriter(), r.diagnostics);
    r.log = &reported;
    r.open();
    walk(r);
    disk = r.files;  // what a reboot finds
    return {reported.texts, faulty.steps()};
}

TEST(LogPowerLoss, EveryReportedRecordSurvivesAndNoRecordFileIsTorn) {
    FakeFiles disk;
    const Outcome whole = runWithPowerFailingAt(1 << 30, disk);
    ASSERT_EQ(whole.reported.size(), 13u);  // the full run: header to status
    ASSERT_EQ(whole.steps, 4 * 13);

    for (int step = 1; step <= whole.steps; ++step) {
        SCOPED_TRACE("power fails at step " + std::to_string(step));
        const Outcome o = runWithPowerFailingAt(step, disk);
        // The record in flight is never reported; all before it are.
        EXPECT_EQ(o.reported.size(), static_cast<std::size_t>((step - 1) / 4));

        std::vector<std::string> found;
        for (const std::string& key : listRecordKeys(disk, kLogsDir)) {
            auto record = readRecordFile<LogSave>(disk, logRecordPath(key));
            ASSERT_TRUE(record.ok()) << key << ": " << record.error();
            found.push_back(orEmpty(record->jsonHeader));
        }
        EXPECT_EQ(found.size(), o.reported.size());
        for (const std::string& text : o.reported)
            EXPECT_EQ(std::count(found.begin(), found.end(), text), 1) << text.substr(0, 80);
        // At most the one temporary of the write in flight is left, hidden, for the start-up sweep.
        int temps = 0;
        for (const std::string& name : disk.listFiles(kLogsDir))
            if (name.rfind(FaultyFiles::kTempPrefix, 0) == 0) ++temps;
        EXPECT_LE(temps, 1);
    }
}

}  // namespace
}  // namespace tolmo::test
