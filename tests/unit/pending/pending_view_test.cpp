// The pending records view of the home screen: the records still on the device oldest first, with
// their process, step, time and the evidence files they still hold, their state in the last
// synchronisation pass (also after a restart), shown one row per run, and the export for support,
// on fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "adapters/sha256.h"
#include "core/pending/pending_view.h"
#include "core/pending/support_export.h"
#include "core/records/process_summary.h"
#include "fakes/fake_archive_writer.h"
#include "fakes/fake_worker.h"
#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

// These tests drive the pending list and its export through a simulated app. Small builders
// produce the JSON of a record, the rig saves it as a file in the fake file system, and open()
// starts the app over those files. A test then clicks named nodes, runs frames so the screen can
// follow, and compares the texts shown, the view's rows or the archive request. An export stays
// unfinished until the test makes the fake archive writer succeed or fail, so the state in between
// can be checked too.
std::string header(const std::string& logId, const std::string& name, const std::string& at) {
    return R"({"log_type":"header","id":")" + logId +
           R"(","content":{"type":"official","processes_id":7,"processes_name":")" + name + R"(","created_at":")" + at +
           R"("}})";
}
// Only updated_at takes the caller's time. The fixed created_at of 2020 would show up at once in a
// list that read the wrong field. Texts go into the JSON without escaping, so names, times and
// URLs must hold no quotes or backslashes.
std::string step(const std::string& logId, const std::string& name, const std::string& at,
                 const std::vector<std::string>& urls = {}) {
    std::string evidences;
    // The comma goes in front of every element except the first, so no URLs leave an empty array
    // and the JSON stays valid.
    for (const std::string& u : urls)
        evidences += (evidences.empty() ? "" : ",") + (R"({"id":"e","url":")" + u + R"("})");
    return R"({"log_type":"step","id":")" + logId + R"(","logs_step":{"id":"s","name":")" + name +
           R"(","created_at":"2020-01-01 00:00:00.000","updated_at":")" + at + R"(","evidences":[)" + evidences + "]}}";
}
// With no timestamp in the JSON, the row's time has to come from other records of the same run:
// the first test expects 09:05:10, the updated_at of the Gauge step.
std::string status(const std::string& logId) {
    return R"({"log_type":"status","id":")" + logId + R"(","content":"finished","paused_time":0})";
}

struct PendingRig : SyncRig {
    FakeArchiveWriter archives;
    PendingRig() {
        ports.archives = &archives;
        reach.setOnline(false);  // no pass unless a test asks for one
    }
    // Stores a record of run `logId` of process `process`.
    // The home screen with its activities panel open.
    void open() {
        start();
        run(1);
    }
    void add(const std::string& name, const std::string& json, const std::string& label, std::int32_t process = 7,
             const std::string& logId = "RUN-A") {
        writeRecordFile(files, std::string(kLogsDir) + "/" + name + kRecordExtension,
                        LogSave{logId, process, kSyncRevision, json, label});
    }
    PendingRecordsView& view() { return *app->screen()->controller<PendingRecordsView>(); }
    // The rows the shown list holds.
    const RowList& items() { return *node("listPending").rows; }
    // What each row of the shown list says, in order: process | start | steps | evidence | state,
    // and the header of the runs the platform took as "-- its text --".
    std::vector<std::string> shownRows() {
        std::vector<std::string> out;
        for (const auto& item : items().rows()) {
            if (item->hasTag("header")) {
                out.push_back("-- " + item->text("pendingHeader") + " --");
                continue;
            }
            std::string row;
            for (const char* part :
                 {"pendingProcess", "pendingTime", "pendingSteps", "pendingEvidence", "pendingState"})
                row += (row.empty() ? "" : " | ") + item->text(part);
            out.push_back(row);
        }
        return out;
    }
    // What the view tells of each record read, in its order: process | step | time | evidence | state.
    std::vector<std::string> recordRows() {
        std::vector<std::string> out;
        PendingRecordsView& v = view();
        for (const PendingRecord& r : v.rows())
            out.push_back(v.processText(r) + " | " + v.stepText(r) + " | " + v.timeText(r) + " | " + v.evidenceText(r) +
                          " | " + v.stateText(r));
        return out;
    }
    // The rows of `records` grouped by run, as the list shows them.
    std::vector<std::string> runRows(const std::vector<PendingRecord>& records) {
        std::vector<std::string> out;
        PendingRecordsView& v = view();
        bool header = false;
        for (const PendingRun& run : groupPendingRuns(records)) {
            if (run.state == PendingRunState::Sent && !header) {
                header = true;
                out.push_back("-- " + items().rows().back()->text("pendingHeader") + " --");
            }
            out.push_back(v.runProcessText(run) + " | " + v.runTimeText(run) + " | " + v.runStepsText(run) + " | " +
                          v.runEvidenceText(run) + " | " + v.runStateText(run));
        }
        return out;
    }
    std::vector<std::string> runRowsShownSoFar() {
        const auto rows = view().rows();
        return runRows({rows.begin(), rows.end()});
    }
    std::map<std::string, Bytes> snapshot() {
        std::map<std::string, Bytes> all;
        for (const std::string& p : files.filePaths()) all[p] = *files.readAll(p);
        return all;
    }
};

TEST(PendingView, ListsRecordsOldestFirstWithProcessStepTimeAndEvidenceFiles) {
    PendingRig rig;
    // Run A of process 7 (its header names it), listed out of time order; its status record has no
    // time of its own and comes after the run's last step.
    rig.add("z1", header("RUN-A", "Pump inspection", "2026-03-01 09:00:00.000"), "Header");
    rig.add("a2",
            step("RUN-A", "Gauge", "2026-03-01 09:05:10.250",
                 {"photo?P1", "photo?P2", "https://cdn.test/done.jpg", "video?V1", "photo?P1"}),
            "Normal");
    rig.add("m3", status("RUN-A"), "Finish");
    rig.add("b4", step("RUN-A", "", "2026-03-01 09:01:00.000"), "Begin");
    // Run B of process 12, saved on the device, without its header; run C of process 99, unknown.
    ProcessSave saved;
    saved.processId = 12;
    saved.processName = "Valve swap";
    writeRecordFile(rig.files, processRecordPath(12), saved);
    rig.add("c5", step("RUN-B", "Torque", "2026-02-28 17:00:00.000"), "Normal", 12, "RUN-B");
    rig.add("d6", step("RUN-C", "", "2026-03-02 08:00:00.000"), "End", 99, "RUN-C");
    rig.files.put(std::string(kLogsDir) + "/broken.kro", "not a record");
    // P1 and V1 are on the device; P2 is not, the uploaded one never counts, P1 counts once.
    rig.addPhoto("P1", "jpeg");
    rig.files.put(evidencePath("V1", ".mp4"), "mp4");
    rig.open();
    const auto before = rig.snapshot();

    ASSERT_TRUE(rig.node("btPending").click());
    rig.run(0.5);
    EXPECT_TRUE(rig.shown("panelPending"));
    EXPECT_EQ(
        rig.recordRows(),
        (std::vector<std::string>{
            "Valve swap (12) | Torque | 2026-02-28 17:00:00 | No evidence files | Waiting to be sent",
            "Pump inspection (7) | Start of the run | 2026-03-01 09:00:00 | No evidence files | Waiting to be sent",
            "Pump inspection (7) | Begin step | 2026-03-01 09:01:00 | No evidence files | Waiting to be sent",
            "Pump inspection (7) | Gauge | 2026-03-01 09:05:10 | 2 evidence files | Waiting to be sent",
            "Pump inspection (7) | Run finished | 2026-03-01 09:05:10 | No evidence files | Waiting to be sent",
            "Process 99 | End step | 2026-03-02 08:00:00 | No evidence files | Waiting to be sent",
            "Unreadable record file | broken.kro | No date | No evidence files | Waiting to be sent",
        }));
    // One row per run: the header and the status record are no steps, the evidence files add up.
    EXPECT_EQ(rig.shownRows(),
              (std::vector<std::string>{
                  "Valve swap (12) | Started: 28/02/2026 17:00 | 1 step | No evidence files | Waiting to be sent",
                  "Pump inspection (7) | Started: 01/03/2026 09:00 | 2 steps | 2 evidence files | Waiting to be sent",
                  "Process 99 | Started: 02/03/2026 08:00 | 1 step | No evidence files | Waiting to be sent",
                  "Unreadable record file | No date | broken.kro | No evidence files | Waiting to be sent",
              }));
    EXPECT_EQ(rig.view().rows()[3].evidenceFiles, (std::vector<std::string>{"/evidences/P1.jpg", "/evidences/V1.mp4"}));
    EXPECT_EQ(rig.node("textPendingEntry").text, "Records on this device: 7");
    EXPECT_FALSE(rig.shown("noPending"));
    // Reading changed nothing.
    EXPECT_EQ(rig.snapshot(), before);

    rig.node("btClosePending").click();
    rig.run(0.5);
    EXPECT_FALSE(rig.node("panelPending").active);
}

TEST(PendingView, EmptyDeviceSaysSoInEachLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"pt-BR", "Nenhum registro pendente: tudo foi enviado."},
        {"es-419", "Ningún registro pendiente: todo fue enviado."},
        {"en-US", "No pending records: everything was sent."},
    };
    for (const auto& [language, text] : cases) {
        SCOPED_TRACE(language);
        PendingRig rig;
        // Set before open() so that the app already starts in this language.
        rig.app->ensureConfig().language = language;
        rig.open();
        ASSERT_TRUE(rig.node("btPending").click());
        EXPECT_TRUE(rig.shown("noPending"));
        EXPECT_EQ(rig.node("noPending").text, text);
        EXPECT_FALSE(rig.node("btExportPending").active);
    }
}

// Each outcome of a pass, as the view shows it, and again after a restart of the app.
TEST(PendingView, ShowsEachRecordsStateInTheLastPassAlsoAfterARestart) {
    PendingRig rig;
    rig.add("r1-sent", step("RUN-A", "Sent one", "2026-03-01 09:00:01.000"), "Normal");
    rig.add("r2-refused", step("RUN-A", "Refused one", "2026-03-01 09:00:02.000"), "Normal");
    rig.add("r3-link", step("RUN-A", "Link refused", "2026-03-01 09:00:03.000", {"photo?L1"}), "Normal");
    rig.add("r4-silent", step("RUN-A", "No answer", "2026-03-01 09:00:04.000"), "Normal");
    rig.add("r5-missing", step("RUN-A", "Photo gone", "2026-03-01 09:00:05.000", {"photo?GONE"}), "Normal");
    rig.add("r6-upload", step("RUN-A", "Upload fails", "2026-03-01 09:00:06.000", {"photo?U1"}), "Normal");
    rig.addPhoto("L1", "l1");
    rig.addPhoto("U1", "u1");
    rig.onPost = [](const HttpRequest& r) {
        if (r.body.find("Refused one") != std::string::npos)
            return FakeHttp::ok(R"({"result":{"type":"E","description":"Revisão desconhecida"}})");
        if (r.body.find("No answer") != std::string::npos) return FakeHttp::refused();
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    };
    const auto link = rig.onLink;
    rig.onLink = [link](const HttpRequest& r) {
        if (r.url.find("/L1") != std::string::npos)
            return FakeHttp::ok(R"({"result":{"type":"E","description":"Evidência duplicada"}})");
        return link(r);
    };
    rig.onUpload = [](const HttpRequest&) { return FakeHttp::status(500); };
    rig.open();
    rig.reach.setOnline(true);
    rig.run(6);  // the check finds the network, a pass and its automatic second pass run
    ASSERT_EQ(rig.area(), "failed");
    // Written after the pass: no pass has seen it.
    rig.add("r7-new", step("RUN-A", "Written later", "2026-03-01 09:00:07.000"), "Normal");

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Refused one", "refused|Refused by the platform: Revisão desconhecida"},
        {"Link refused", "refused|Refused by the platform: Evidência duplicada"},
        {"No answer", "failed|Failed: the platform did not answer"},
        {"Photo gone", "failed|Failed: an evidence file is not on the device"},
        {"Upload fails", "failed|Failed: an evidence upload failed"},
        {"Written later", "waiting|Waiting to be sent"},
    };
    const auto check = [&expected](PendingRig& r) {
        ASSERT_TRUE(r.node("btPending").click());
        const auto rows = r.view().rows();
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(expected[i].first);
            EXPECT_EQ(r.view().stepText(rows[i]), expected[i].first);
            const std::string state = PendingRecordsView::stateName(rows[i].result.state);
            EXPECT_EQ(state + "|" + r.view().stateText(rows[i]), expected[i].second);
        }
        // The run shows its first refusal: the most telling of its records' states.
        ASSERT_EQ(r.items().size(), 1u);
        EXPECT_TRUE(r.items()[0].hasTag("refused"));
        EXPECT_EQ(r.items()[0].text("pendingState"), "Refused by the platform: Revisão desconhecida");
        EXPECT_EQ(r.items()[0].text("pendingSteps"), "6 steps");
    };
    check(rig);

    // The app starts again on the same data folder, offline: the results of the last pass are kept.
    PendingRig again;
    for (const std::string& p : rig.files.filePaths()) again.files.put(p, *rig.files.readAll(p));
    again.open();
    check(again);
}

// A record file the pass could not read is set aside: the view still lists it, last, as damaged,
// the entry says how many are damaged, and the export for support holds it unchanged.
TEST(PendingView, ARecordSetAsideByThePassStaysInViewAsDamagedAndInTheExport) {
    struct Case {
        const char* language;
        const char* entry;
        const char* row;
    };
    const Case cases[] = {
        {"pt-BR", "Registros no dispositivo: 3 · danificados: 1",
         "Arquivo de registro ilegível | broken.kro | Sem data | Sem arquivos de evidência | Danificado: guardado à "
         "parte, não será enviado"},
        {"es-419", "Registros en el dispositivo: 3 · dañados: 1",
         "Archivo de registro ilegible | broken.kro | Sin fecha | Sin archivos de evidencia | Dañado: guardado "
         "aparte, no se enviará"},
        {"en-US", "Records on this device: 3 · damaged: 1",
         "Unreadable record file | broken.kro | No date | No evidence files | Damaged: kept apart, not sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PendingRig rig;
        rig.app->ensureConfig().language = c.language;
        rig.add("a", step("RUN-A", "Gauge", "2026-03-01 09:00:00.000"), "Normal");
        rig.add("b", step("RUN-A", "Valve", "2026-03-01 09:01:00.000"), "Normal");
        rig.files.put(std::string(kLogsDir) + "/broken.kro", "not a record");
        // One post refused, so that the records stay to be seen; the damaged file goes aside.
        rig.onPost = [](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"E","description":"x"}})"); };
        rig.open();
        rig.reach.setOnline(true);
        rig.run(6);
        ASSERT_FALSE(rig.files.exists(std::string(kLogsDir) + "/broken.kro"));
        ASSERT_EQ(rig.files.get(std::string(kDamagedLogsDir) + "/broken.kro"), Bytes{"not a record"});
        rig.run(5);  // the entry's next count
        EXPECT_EQ(rig.node("textPendingEntry").text, c.entry);

        ASSERT_TRUE(rig.node("btPending").click());
        const std::vector<std::string> rows = rig.recordRows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], c.row);
        EXPECT_EQ(rig.view().rows()[2].damaged, true);
        // Its own row, after the run's.
        ASSERT_EQ(rig.items().size(), 2u);
        EXPECT_TRUE(rig.items()[1].hasTag("damaged"));
        EXPECT_EQ(rig.items()[1].text("pendingSteps"), "broken.kro");
        EXPECT_EQ(" | " + rig.items()[1].text("pendingState"),
                  std::string(c.row).substr(std::string(c.row).rfind(" | ")));

        rig.view().exportTo("/media/usb");
        ASSERT_EQ(rig.archives.requests.size(), 1u);
        std::vector<std::string> names;
        for (const ArchiveEntry& e : rig.archives.requests[0].entries) names.push_back(e.name + " <- " + e.file);
        EXPECT_EQ(names, (std::vector<std::string>{"logs/a.kro <- /logs/a.kro", "logs/b.kro <- /logs/b.kro",
                                                   "logs-damaged/broken.kro <- /logs-damaged/broken.kro"}));
    }
}

// Runs the platform took whole sit apart, under their own header, after those still waiting; a
// run with one record still waiting is waiting.
TEST(PendingView, RunsThePlatformTookFollowTheWaitingOnesUnderTheirHeader) {
    struct Case {
        const char* language;
        const char* header;
        const char* sentRun;
        const char* waitingRun;
    };
    const Case cases[] = {
        {"pt-BR", "Aceitas pela plataforma",
         "Pump inspection (7) | Início: 01/03/2026 08:00 | 1 etapa | Sem arquivos de evidência | Enviado",
         "Pump inspection (7) | Início: 01/03/2026 07:00 | 2 etapas | Sem arquivos de evidência | Aguardando envio"},
        {"es-419", "Aceptadas por la plataforma",
         "Pump inspection (7) | Inicio: 01/03/2026 08:00 | 1 paso | Sin archivos de evidencia | Enviado",
         "Pump inspection (7) | Inicio: 01/03/2026 07:00 | 2 pasos | Sin archivos de evidencia | Esperando envío"},
        {"en-US", "Accepted by the platform",
         "Pump inspection (7) | Started: 01/03/2026 08:00 | 1 step | No evidence files | Sent",
         "Pump inspection (7) | Started: 01/03/2026 07:00 | 2 steps | No evidence files | Waiting to be sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PendingRig rig;
        rig.app->ensureConfig().language = c.language;
        rig.add("a1", header("RUN-A", "Pump inspection", "2026-03-01 08:00:00.000"), "Header", 7, "RUN-A");
        rig.add("a2", step("RUN-A", "Gauge", "2026-03-01 08:01:00.000"), "Normal", 7, "RUN-A");
        rig.add("b1", header("RUN-B", "Pump inspection", "2026-03-01 07:00:00.000"), "Header", 7, "RUN-B");
        rig.add("b2", step("RUN-B", "Gauge", "2026-03-01 07:01:00.000"), "Normal", 7, "RUN-B");
        rig.add("b3", step("RUN-B", "Valve", "2026-03-01 07:02:00.000"), "Normal", 7, "RUN-B");
        const RecordResult sent{RecordState::Sent, "", SyncFailure::None, ""};
        rig.files.createDirectory("/sync");
        rig.files.put(SyncResults::kPath,
                      SyncResults::encode({{"a1.kro", sent}, {"a2.kro", sent}, {"b1.kro", sent}, {"b2.kro", sent}}));
        rig.open();
        ASSERT_TRUE(rig.node("btPending").click());
        EXPECT_EQ(rig.shownRows(),
                  (std::vector<std::string>{c.waitingRun, std::string("-- ") + c.header + " --", c.sentRun}));
        EXPECT_TRUE(rig.items()[0].hasTag("waiting"));
        EXPECT_TRUE(rig.items()[1].hasTag("header"));
        EXPECT_TRUE(rig.items()[2].hasTag("sent"));
    }
}

TEST(PendingView, ADamagedResultsFileShowsEveryRecordWaiting) {
    for (const bool offFrame : {false, true})
        for (const char* damaged : {"", "{", R"({"records":[1,2]})", R"({"records":{"a.kro":{"state":7}}})"}) {
            SCOPED_TRACE(std::string(damaged) + (offFrame ? " (parsed off the frame)" : ""));
            PendingRig rig;
            FakeWorker worker;
            if (offFrame) rig.ports.worker = &worker;
            rig.add("a", step("RUN-A", "Gauge", "2026-03-01 09:00:00.000"), "Normal");
            rig.files.createDirectory("/sync");
            rig.files.put(SyncResults::kPath, damaged);
            rig.open();
            ASSERT_TRUE(rig.node("btPending").click());
            rig.run(1);
            ASSERT_EQ(rig.view().rows().size(), 1u);
            EXPECT_EQ(rig.view().rows()[0].result.state, RecordState::Waiting);
            EXPECT_TRUE(rig.items()[0].hasTag("waiting"));
        }
}

// The last pass's results are read and parsed off the frame: a list opened before they are in
// shows its records waiting, then their results.
TEST(PendingView, ResultsParsedOffTheFrameShowOnceTheyAreIn) {
    PendingRig rig;
    FakeWorker worker;
    rig.ports.worker = &worker;
    rig.add("a", step("RUN-A", "Gauge", "2026-03-01 09:00:00.000"), "Normal");
    rig.files.createDirectory("/sync");
    const RecordResult refused{RecordState::Refused, "Revisão desconhecida", SyncFailure::None, ""};
    rig.files.put(SyncResults::kPath, SyncResults::encode({{"a.kro", refused}}));
    rig.files.holdReadsUnder("/sync");
    rig.open();
    ASSERT_TRUE(rig.node("btPending").click());
    rig.run(1);
    ASSERT_FALSE(rig.view().results().loaded());
    ASSERT_EQ(rig.items().size(), 1u);
    EXPECT_TRUE(rig.items()[0].hasTag("waiting"));
    rig.files.releaseReads();
    rig.run(1);
    ASSERT_TRUE(rig.view().results().loaded());
    ASSERT_EQ(rig.view().rows().size(), 1u);
    EXPECT_EQ(rig.view().rows()[0].result, refused);
    ASSERT_EQ(rig.items().size(), 1u);
    EXPECT_TRUE(rig.items()[0].hasTag("refused"));
}

TEST(PendingView, ExportHandsEveryRecordAndEvidenceFileWithAManifestOfTheirDigests) {
    PendingRig rig;
    // Added before the header although it is later in time, so the archive order checked below
    // cannot come from the order of adding.
    rig.add("rec-b", step("RUN-A", "Gauge", "2026-03-01 09:05:00.000", {"photo?P1"}), "Normal");
    rig.add("rec-a", header("RUN-A", "Pump inspection", "2026-03-01 09:00:00.000"), "Header");
    rig.addPhoto("P1", "photo bytes");
    rig.addPhoto("ORPHAN", "left behind");
    rig.open();
    const auto before = rig.snapshot();
    ASSERT_TRUE(rig.node("btPending").click());
    // This click only opens the folder panel; the request to the archive writer follows once a
    // folder has been entered and frames have run.
    rig.node("btExportPending").click();
    EXPECT_TRUE(rig.node("panelExportFolder").active);
    // The shell's folder picker types the chosen folder.
    rig.node("exportFolder").setTextByUser("/media/usb");
    rig.run(0.5);
    EXPECT_FALSE(rig.node("panelExportFolder").active);
    // The fake keeps the request open until succeed() is called, so the checks that follow see an
    // export in progress.
    ASSERT_EQ(rig.archives.requests.size(), 1u);
    EXPECT_TRUE(rig.view().exporting());
    EXPECT_FALSE(rig.node("btExportPending").interactable);
    EXPECT_EQ(rig.node("exportStatus").text, "Writing the archive…");

    const ArchiveRequest& r = rig.archives.requests[0];
    EXPECT_EQ(r.folder, "/media/usb");
    EXPECT_EQ(r.name, "tolmo-pending-19700101-000000.tar.gz");
    std::vector<std::string> names;
    for (const ArchiveEntry& e : r.entries) names.push_back(e.name + " <- " + e.file);
    // Names inside the archive are the device paths without the leading slash. Records come first
    // in time order, then the evidence they refer to, then files no record mentions.
    EXPECT_EQ(names, (std::vector<std::string>{"logs/rec-a.kro <- /logs/rec-a.kro", "logs/rec-b.kro <- /logs/rec-b.kro",
                                               "evidences/P1.jpg <- /evidences/P1.jpg",
                                               "evidences/ORPHAN.jpg <- /evidences/ORPHAN.jpg"}));

    rig.archives.succeed(rig.files, "/media/usb/tolmo-pending-19700101-000000.tar.gz");
    rig.run(0.1);
    EXPECT_FALSE(rig.view().exporting());
    EXPECT_EQ(rig.node("exportStatus").text, "Archive written: /media/usb/tolmo-pending-19700101-000000.tar.gz");
    const nlohmann::json manifest = nlohmann::json::parse(rig.archives.manifest);
    ASSERT_EQ(manifest["files"].size(), 4u);
    // The manifest follows the order of the archive entries, so index 2 is the photo after the two
    // records. It names its record without the file extension.
    const auto& photo = manifest["files"][2];
    EXPECT_EQ(photo["record"], "rec-b");
    EXPECT_EQ(photo["log_id"], "RUN-A");
    EXPECT_EQ(photo["file"], "evidences/P1.jpg");
    EXPECT_EQ(photo["sha256"], sha256Hex("photo bytes"));
    // ORPHAN belongs to no record: it is still exported, with an empty record name.
    EXPECT_EQ(manifest["files"][3]["record"], "");
    // The records stay on the device, unchanged.
    EXPECT_EQ(rig.snapshot(), before);
}

// A record accepted by a pass while the archive is written is no longer pending: the manifest
// leaves out what the archive could not hold.
TEST(PendingView, ARecordSentDuringTheExportIsLeftOutOfTheManifest) {
    PendingRig rig;
    rig.add("rec-a", header("RUN-A", "Pump inspection", "2026-03-01 09:00:00.000"), "Header");
    rig.add("rec-b", step("RUN-A", "Gauge", "2026-03-01 09:05:00.000"), "Normal");
    rig.open();
    // Starts the export directly, without the folder panel, which the test above covers.
    rig.view().exportTo("/media/usb");
    ASSERT_EQ(rig.archives.requests.size(), 1u);
    // Stands in for the pass that sends the record. It happens after the request was made but
    // before the archive is finished, so the manifest must reflect the files found at the end, not
    // those requested.
    ASSERT_TRUE(rig.files.remove("/logs/rec-a.kro"));
    rig.archives.succeed(rig.files, "/media/usb/a.tar.gz");
    rig.run(0.1);
    const nlohmann::json manifest = nlohmann::json::parse(rig.archives.manifest);
    ASSERT_EQ(manifest["files"].size(), 1u);
    EXPECT_EQ(manifest["files"][0]["file"], "logs/rec-b.kro");
}

TEST(PendingView, AnArchiveNotWrittenSaysWhyInEachLanguage) {
    struct Case {
        const char* language;
        ArchiveFailure failure;
        const char* text;
    };
    const Case cases[] = {
        {"pt-BR", ArchiveFailure::NotWritable,
         "O arquivo não pôde ser gravado: não é possível gravar nesta pasta. Nada foi alterado no dispositivo."},
        {"es-419", ArchiveFailure::NoSpace,
         "No se pudo escribir el archivo: no hay suficiente espacio libre. No se cambió nada en el dispositivo."},
        {"en-US", ArchiveFailure::NoSpace,
         "The archive could not be written: there is not enough free space. Nothing on the device was changed."},
        {"en-US", ArchiveFailure::SourceUnreadable,
         "The archive could not be written: a file on the device could not be read. Nothing on the device was "
         "changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PendingRig rig;
        rig.app->ensureConfig().language = c.language;
        rig.add("a", step("RUN-A", "Gauge", "2026-03-01 09:00:00.000"), "Normal");
        rig.open();
        const auto before = rig.snapshot();
        ASSERT_TRUE(rig.node("btPending").click());
        // The folder name has no effect on the outcome; the failure comes from the fail() call
        // below.
        rig.view().exportTo("/read-only");
        rig.archives.fail(c.failure);
        rig.run(0.1);
        EXPECT_EQ(rig.node("exportStatus").text, c.text);
        // The button must work again after a failure, so that the user can try another folder.
        EXPECT_TRUE(rig.node("btExportPending").interactable);
        EXPECT_EQ(rig.snapshot(), before);
    }
}

// ---- a long list fills a page a frame ----

// 300 step records of one run, listed out of time order; its status record (no time of its own) is
// read first and its header (which names the run) last, so that rows already shown change place
// and name as the later pages come.
void addLongRun(PendingRig& rig, int steps = 300) {
    rig.add("a-status", status("RUN-A"), "Finish");
    for (int i = 0; i < steps; ++i) {
        char name[16], at[32];
        std::snprintf(name, sizeof name, "r%03d", i);
        const int second = (i * 7) % steps;
        std::snprintf(at, sizeof at, "2026-03-01 09:%02d:%02d.000", second / 60, second % 60);
        rig.add(name, step("RUN-A", name, at), "Normal");
    }
    rig.add("zz-header", header("RUN-A", "Pump inspection", "2026-03-01 08:00:00.000"), "Header");
}

// The rows the view would show with every record read at once.
std::vector<std::string> rowsReadAtOnce(PendingRig& rig) {
    std::vector<std::string> out;
    PendingRecordsView& v = rig.view();
    for (const PendingRecord& r : readPendingRecords(rig.files, v.results().all()))
        out.push_back(v.processText(r) + " | " + v.stepText(r) + " | " + v.timeText(r) + " | " + v.evidenceText(r) +
                      " | " + v.stateText(r));
    return out;
}

template <class Rows>
bool inViewOrder(const Rows& rows) {
    return std::is_sorted(rows.begin(), rows.end(), pendingBefore);
}
bool inViewOrder(const std::vector<PendingRecord>& rows) {
    return std::is_sorted(rows.begin(), rows.end(), pendingBefore);
}

TEST(PendingViewFilling, ShowsOnePageAtOnceThenTheRestInOrderABoundedNumberOfFilesAFrame) {
    PendingRig rig;
    addLongRun(rig);
    rig.files.put(std::string(kLogsDir) + "/broken.kro", "not a record");
    rig.files.put(std::string(kDamagedLogsDir) + "/set-aside.kro", "not a record either");
    rig.open();
    const std::vector<std::string> expected = rowsReadAtOnce(rig);
    ASSERT_EQ(expected.size(), 304u);

    ASSERT_TRUE(rig.node("btPending").click());
    EXPECT_GT(rig.view().rows().size(), 0u);
    EXPECT_LE(rig.view().rows().size(), PendingRecordsView::kPageSize);
    EXPECT_TRUE(rig.view().filling());
    EXPECT_FALSE(rig.shown("noPending"));
    std::size_t before = rig.view().rows().size();
    int frames = 0;
    while (rig.view().filling() && frames < 100) {
        rig.step();
        ++frames;
        SCOPED_TRACE(frames);
        EXPECT_GE(rig.view().rows().size(), before);
        EXPECT_LE(rig.view().rows().size() - before, PendingRecordsView::kPageSize);
        before = rig.view().rows().size();
        // Every frame the list is in order, the damaged file last, and its nodes are its rows.
        const auto& rows = rig.view().rows();
        const auto firstDamaged =
            std::find_if(rows.begin(), rows.end(), [](const PendingRecord& r) { return r.damaged; });
        EXPECT_TRUE(inViewOrder({rows.begin(), firstDamaged}));
        EXPECT_TRUE(std::all_of(firstDamaged, rows.end(), [](const PendingRecord& r) { return r.damaged; }));
        // The list's rows are the runs of the records read so far.
        ASSERT_EQ(rig.shownRows(), rig.runRowsShownSoFar());
    }
    EXPECT_FALSE(rig.view().filling());
    EXPECT_GE(frames, 4);  // 304 files, 64 a frame
    EXPECT_EQ(rig.recordRows(), expected);
    EXPECT_EQ(rig.recordRows().front(),
              "Pump inspection (7) | Start of the run | 2026-03-01 08:00:00 | No evidence files | Waiting to be sent");
    EXPECT_EQ(
        rig.shownRows(),
        (std::vector<std::string>{
            "Pump inspection (7) | Started: 01/03/2026 08:00 | 300 steps | No evidence files | Waiting to be sent",
            "Unreadable record file | No date | broken.kro | No evidence files | Waiting to be sent",
            "Unreadable record file | No date | set-aside.kro | No evidence files | Damaged: kept apart, not sent",
        }));
    EXPECT_TRUE(rig.items().rows().back()->hasTag("damaged"));
}

// A pass deletes a record the view has not read yet: it never shows, and the rest still come.
TEST(PendingViewFilling, ARecordDeletedWhileTheListFillsIsNotShown) {
    const std::pair<const char*, bool> cases[] = {{"removed at once", false}, {"delete under way", true}};
    for (const auto& [what, held] : cases) {
        SCOPED_TRACE(what);
        PendingRig rig;
        addLongRun(rig);
        rig.open();
        ASSERT_TRUE(rig.node("btPending").click());
        ASSERT_TRUE(rig.view().filling());
        const std::string gone = std::string(kLogsDir) + "/r250.kro";
        if (held) {
            rig.files.holdRemovals(true);
            auto removal = rig.files.removeSoon(gone);
        } else {
            ASSERT_TRUE(rig.files.remove(gone));
        }
        for (int i = 0; i < 100 && rig.view().filling(); ++i) rig.step();
        ASSERT_FALSE(rig.view().filling());
        const auto& rows = rig.view().rows();
        EXPECT_EQ(rows.size(), 301u);
        EXPECT_TRUE(
            std::none_of(rows.begin(), rows.end(), [](const PendingRecord& r) { return r.file == "r250.kro"; }));
        EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const PendingRecord& r) { return r.readable; }));
        EXPECT_TRUE(inViewOrder(rows));
        if (held) rig.files.releaseRemovals();
    }
}

// Thousands of records: the export reads a page of them a frame and has the worker put them in
// the view's order, so that no frame reads or sorts them all; the archive holds them as before.
TEST(PendingViewFilling, AnExportReadsAPageOfRecordsAFrameAndKeepsTheViewsOrder) {
    PendingRig rig;
    FakeWorker worker;
    rig.ports.worker = &worker;
    addLongRun(rig);
    rig.files.put(std::string(kDamagedLogsDir) + "/set-aside.kro", "not a record either");
    rig.addPhoto("P1", "photo");
    rig.open();
    std::vector<std::string> expected;
    for (const PendingRecord& r : readPendingRecords(rig.files, {})) expected.push_back(pendingRecordPath(r));
    expected.push_back(evidencePath("P1", ".jpg"));
    ASSERT_EQ(expected.size(), 304u);
    worker.hold(true);

    rig.view().exportTo("/media/usb");
    EXPECT_TRUE(rig.view().exporting());
    int frames = 0;
    for (; frames < 100 && worker.waiting() == 0; ++frames) rig.step();
    EXPECT_GE(frames, 4) << "303 records, 64 a frame";
    EXPECT_TRUE(rig.archives.requests.empty()) << "not ordered in the frame";
    worker.releaseAll();
    rig.run(0.1);
    ASSERT_EQ(rig.archives.requests.size(), 1u);
    std::vector<std::string> files;
    for (const ArchiveEntry& e : rig.archives.requests[0].entries) files.push_back(e.file);
    EXPECT_EQ(files, expected);
}

// A run whose header was sent already is named by its saved process, whose summary is read off the
// frame: its rows show the process number until the name comes, then the name, in the same place.
TEST(PendingViewFilling, ARunNoHeaderNamesShowsItsSavedProcessesNameWhenItComes) {
    PendingRig rig;
    addLongRun(rig, 100);
    ProcessSave saved;
    saved.processId = 12;
    saved.processName = "Valve swap";
    writeRecordFile(rig.files, processRecordPath(12), saved);
    rig.files.put(processSummaryPath(12), encodeSummary(summaryOf(saved)));
    for (int i = 0; i < 3; ++i)
        rig.add("b" + std::to_string(i), step("RUN-B", "Torque", "2026-03-01 09:00:3" + std::to_string(i) + ".000"),
                "Normal", 12, "RUN-B");
    rig.open();
    const std::vector<std::string> expected = rowsReadAtOnce(rig);
    rig.files.holdReadsUnder(kProcessDir);

    ASSERT_TRUE(rig.node("btPending").click());
    for (int i = 0; i < 20; ++i) rig.step();
    ASSERT_EQ(rig.view().rows().size(), expected.size());
    EXPECT_TRUE(rig.view().filling()) << "the list is not whole before the name comes";
    EXPECT_GT(rig.files.heldReads(), 0u);
    std::vector<std::string> unnamed = expected;
    for (std::string& row : unnamed)
        if (row.rfind("Valve swap (12)", 0) == 0) row.replace(0, 15, "Process 12");
    EXPECT_EQ(rig.recordRows(), unnamed);
    const std::string runB = " | Started: 01/03/2026 09:00 | 3 steps | No evidence files | Waiting to be sent";
    EXPECT_EQ(rig.shownRows().back(), "Process 12" + runB);

    rig.files.releaseReads();
    for (int i = 0; i < 5 && rig.view().filling(); ++i) rig.step();
    EXPECT_FALSE(rig.view().filling());
    EXPECT_EQ(rig.recordRows(), expected);
    EXPECT_EQ(rig.shownRows().back(), "Valve swap (12)" + runB);
    EXPECT_EQ(rig.shownRows().size(), 2u);
    EXPECT_TRUE(inViewOrder(rig.view().rows()));
}

TEST(PendingViewFilling, ClosingTheViewStopsTheReadingAndOpeningAgainReadsEverything) {
    PendingRig rig;
    addLongRun(rig);
    rig.open();
    ASSERT_TRUE(rig.node("btPending").click());
    rig.step();
    ASSERT_TRUE(rig.view().filling());
    rig.node("btClosePending").click();
    const std::size_t shown = rig.view().rows().size();
    rig.run(2);
    EXPECT_FALSE(rig.view().filling());
    EXPECT_EQ(rig.view().rows().size(), shown);
    EXPECT_LT(shown, 302u);

    // Open again while the old list would still fill: one list, whole, with no row twice.
    ASSERT_TRUE(rig.node("btPending").click());
    rig.step();
    ASSERT_TRUE(rig.node("btPending").click());
    for (int i = 0; i < 100 && rig.view().filling(); ++i) rig.step();
    EXPECT_EQ(rig.recordRows(), rowsReadAtOnce(rig));
    EXPECT_EQ(rig.shownRows(), rig.runRows(readPendingRecords(rig.files, {})));
}

}  // namespace
}  // namespace tolmo::test
