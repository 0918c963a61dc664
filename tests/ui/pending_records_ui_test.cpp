// The pending records view as the technician sees it, offscreen: the runs still on the device with
// what the last synchronisation made of their records (a refusal and a failure kept from an earlier
// pass, stuck runs marked, a run the platform took under its own header), in three languages; the folder choice of the
// export in folder mode; and the written archive's path.
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <string>

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/sync/sync_results.h"
#include "fakes/fake_archive_writer.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Joins the arguments into the JSON as they are, with no escaping, so a quote or backslash in one
// would break the record. `evidences` is the inside of an array: either empty, giving `[]`, or
// whole objects separated by commas.
std::string stepRecord(const std::string& name, const std::string& at, const std::string& evidences = "",
                       const std::string& run = "RUN-1") {
    return R"({"log_type":"step","id":")" + run + R"(","logs_step":{"id":"s","name":")" + name + R"(","updated_at":")" +
           at + R"(","evidences":[)" + evidences + "]}}";
}

// Puts two runs on the device before a screen is loaded: RUN-1 with a mixed outcome and RUN-2 with
// every record sent. The tests set the language, call openView() and then read items by object
// name.
class PendingRecordsUi : public ::testing::Test {
protected:
    UiHarness ui{UiOptions{.online = false, .version = "4.5.6", .launchLink = {}, .http = nullptr}};
    FakeArchiveWriter archives;

    // The files have to be in place before openView() loads Home, since the expected entry count
    // and rows come from them.
    void SetUp() override {
        ui.fakes().ports.archives = &archives;
        Config& c = ui.app().ensureConfig();
        c.user_name = "Ana Souza";
        c.customer_name = "ACME";
        writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
        // Writes one record file, named `name` plus the record extension. The run is given twice,
        // here and inside the JSON, and the two must agree; the default matches stepRecord()'s own
        // default.
        const auto store = [this](const char* name, std::int32_t process, const std::string& json, const char* label,
                                  const char* run = "RUN-1") {
            writeRecordFile(ui.files(), std::string(kLogsDir) + "/" + name + kRecordExtension,
                            LogSave{run, process, 3, json, label});
        };
        // The row's heading comes from this record: name and process 41 give "Inspeção da bomba
        // centrífuga (41)", and created_at gives the start, 01/03/2026 09:00.
        store(
            "h", 41,
            R"({"log_type":"header","id":"RUN-1","content":{"processes_id":41,"processes_name":"Inspeção da bomba centrífuga","created_at":"2026-03-01 09:00:00.000"}})",
            "Header");
        store("s1", 41, stepRecord("Pressão de saída", "2026-03-01 09:04:12.000"), "Normal");
        // The evidence ids P1 and P2 are the names of the two picture files put on the device
        // below.
        store("s2", 41,
              stepRecord("Foto do manômetro", "2026-03-01 09:06:40.000",
                         R"({"id":"P1","url":"photo?P1"},{"id":"P2","url":"photo?P2"})"),
              "Normal");
        // This step has no entry in the results written below, so RUN-1 mixes a sent header, a
        // refused step, a failed step and one with no result yet.
        store("s3", 41, stepRecord("Vedação", "2026-03-01 09:09:03.000"), "Normal");
        // An earlier run the platform took whole, its files still on the device (their deletion failed).
        store(
            "t1", 52,
            R"({"log_type":"header","id":"RUN-2","content":{"processes_id":52,"processes_name":"Troca do filtro de óleo","created_at":"2026-02-27 16:30:00.000"}})",
            "Header", "RUN-2");
        // The empty evidences argument is there only to reach the run parameter, which has to be
        // RUN-2 in the JSON as well as in the saved log.
        store("t2", 52, stepRecord("Filtro novo", "2026-02-27 16:41:00.000", "", "RUN-2"), "Normal", "RUN-2");
        // Pictures do not add to the entry's count: four records of RUN-1 and two of RUN-2 make
        // the expected 6, with these two files left out.
        ui.files().put(evidencePath("P1", ".jpg"), "p1");
        ui.files().put(evidencePath("P2", ".jpg"), "p2");
        // What an earlier pass left: a refusal and a failed upload.
        ui.files().createDirectory("/sync");
        // The keys are the file names that store() produced, extension included. A record renamed
        // above has to be renamed here too, or its result no longer belongs to it.
        ui.files().put(SyncResults::kPath,
                       R"({"records":{"s1.kro":{"state":"refused","description":"Revisão 3 não está mais ativa"},)"
                       R"("s2.kro":{"state":"failed","reason":"upload-failed"},"h.kro":{"state":"sent"},)"
                       R"("t1.kro":{"state":"sent"},"t2.kro":{"state":"sent"}}})");
    }

    // False both for an item that does not exist and for one that is not in sight, so a negative
    // check cannot tell the two apart.
    bool seen(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item && seenInWindow(*item, ui.window());
    }
    // Reads the property whether or not the item is in sight. A missing item gives an empty
    // string, so a comparison fails instead of crashing the test.
    QString textOf(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item ? item->property("text").toString() : QString();
    }
    // The texts of the shown list's parts named `parts` that show, top to bottom.
    QStringList shown(std::initializer_list<const char*> parts) {
        std::vector<std::pair<double, QString>> found;
        QQuickItem* list = ui.item(QStringLiteral("listPending"));
        if (!list) return {};
        // A std::function because the walk calls itself by name. It visits a parent before its
        // children and goes on below a match, so nested parts are found too.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            for (const char* part : parts)
                if (i->objectName() == QLatin1String(part) && i->isVisible() && seenInWindow(*i, ui.window()))
                    found.emplace_back(windowRect(*i).y(), i->property("text").toString());
            for (QQuickItem* c : i->childItems()) walk(c);
        };
        walk(list);
        // Order on screen is by height, not by place in the item tree. The sort is stable, so
        // parts at the same height keep the order of the walk.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList out;
        for (const auto& [y, text] : found) out << text;
        return out;
    }
    // `entryShot`: a screenshot of the activities panel with the view's entry first.
    void openView(const char* entryShot = nullptr) {
        // Loads Home anew on each call, so a language set just before is the one the checks see. A
        // failed ASSERT in here leaves only this helper; the calling test goes on.
        ui.app().loadScreen("Home");
        ui.run(1.0);
        if (entryShot) ui.screenshot(QString::fromUtf8(entryShot));
        ASSERT_TRUE(seen("btPending"));
        EXPECT_GE(windowRect(*ui.item(QStringLiteral("btPending"))).height(), 48);
        ui.tap(QStringLiteral("btPending"));
        ui.run(0.6);
        ASSERT_TRUE(seen("titlePending"));
    }
};

TEST_F(PendingRecordsUi, ListsTheRunsWithTheirStateInEachLanguage) {
    struct Case {
        const char* language;
        const char* shot;
        const char* entry;
        const char* title;
        // RUN-1 gives four pieces, RUN-2 three: with everything sent, no separate header line
        // shows. For RUN-1 the refusal is the state shown, although s2 also failed.
        const char* list;  // each run's process, start and state, the header between, top to bottom
    };
    // Only the shell's own words change with the language. Process names and the refusal's
    // description stay as recorded, and the start is day first in all three, en-US included.
    const Case cases[] = {
        {"pt-BR", "pending-runs-pt", "Registros no dispositivo: 6", "Registros pendentes",
         "Inspeção da bomba centrífuga (41)|Início: 01/03/2026 09:00|"
         "Recusado pela plataforma: Revisão 3 não está mais ativa|Aceitas pela plataforma|"
         "Troca do filtro de óleo (52)|Início: 27/02/2026 16:30|Enviado"},
        {"es-419", "pending-runs-es", "Registros en el dispositivo: 6", "Registros pendientes",
         "Inspeção da bomba centrífuga (41)|Inicio: 01/03/2026 09:00|"
         "Rechazado por la plataforma: Revisão 3 não está mais ativa|Aceptadas por la plataforma|"
         "Troca do filtro de óleo (52)|Inicio: 27/02/2026 16:30|Enviado"},
        {"en-US", "pending-runs-en", "Records on this device: 6", "Pending records",
         "Inspeção da bomba centrífuga (41)|Started: 01/03/2026 09:00|"
         "Refused by the platform: Revisão 3 não está mais ativa|Accepted by the platform|"
         "Troca do filtro de óleo (52)|Started: 27/02/2026 16:30|Sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ui.app().ensureConfig().language = c.language;
        // The std::string makes this a comparison of contents; two char pointers would be compared
        // by address. The entry is pictured in one language only.
        openView(c.language == std::string("pt-BR") ? "home-pending-entry-pt" : nullptr);
        EXPECT_EQ(textOf("textPendingEntry"), QString::fromUtf8(c.entry));
        ui.screenshot(QString::fromUtf8(c.shot));
        EXPECT_EQ(textOf("titlePending"), QString::fromUtf8(c.title));
        // Six record files, two rows: the refused run first, the one the platform took under its header.
        EXPECT_EQ(shown({"pendingProcess", "pendingTime", "pendingState", "pendingHeader"})
                      .join(QStringLiteral("|"))
                      .toStdString(),
                  c.list);
        EXPECT_TRUE(seen("btExportPending"));
        EXPECT_GE(windowRect(*ui.item(QStringLiteral("btExportPending"))).height(), 48);
        EXPECT_GE(windowRect(*ui.item(QStringLiteral("btClosePending"))).height(), 48);

        // Closing has to bring the entry back, and leaves Home without the view before the next
        // language loads it again.
        ui.tap(QStringLiteral("btClosePending"));
        ui.run(0.6);
        EXPECT_FALSE(seen("titlePending"));
        EXPECT_TRUE(seen("btPending"));
    }
}

TEST_F(PendingRecordsUi, ExportsIntoTheFolderChosenInThePicker) {
    ui.app().ensureConfig().language = "en-US";
    openView();
    ui.screenshot(QStringLiteral("pending-records-en"));
    ui.tap(QStringLiteral("btExportPending"));
    ui.run(0.6);
    ASSERT_TRUE(seen("titleExportFolder"));

    TempDir where;
    // mkpath makes the parent as well, so the picker's folder holds two subfolders and, with the
    // next lines, one plain file.
    QDir(QString::fromStdString(where.path().string())).mkpath(QStringLiteral("usb-stick/support"));
    QDir(QString::fromStdString(where.path().string())).mkpath(QStringLiteral("documents"));
    test::writeFile(where.path() / "not-a-folder.txt", "x");
    QQuickItem* picker = ui.item(QStringLiteral("exportFolderPicker"));
    ASSERT_NE(picker, nullptr);
    // Sets the folder directly instead of tapping through the file system, which differs between
    // machines. The property takes a file URL, while the request checked below carries a plain
    // path.
    picker->setProperty("folder", QUrl::fromLocalFile(QString::fromStdString(where.path().string())));
    ui.run(0.5);
    ui.screenshot(QStringLiteral("pending-export-folder"));
    EXPECT_TRUE(seen("btExportHere"));
    EXPECT_EQ(textOf("btExportHere"), QStringLiteral("USE THIS FOLDER"));

    ui.tap(QStringLiteral("btExportHere"));
    ui.run(0.6);
    // An ASSERT, because the next line indexes the first request. Exactly one is expected from the
    // single tap.
    ASSERT_EQ(archives.requests.size(), 1u);
    EXPECT_EQ(archives.requests[0].folder, where.path().string());
    EXPECT_FALSE(seen("titleExportFolder"));
    // The fake finishes only when told to, so the check above shows that the picker closes before
    // the archive is written. The path given here is the one the status must repeat.
    archives.succeed(ui.files(), where.path().string() + "/tolmo-pending-19700101-000000.tar.gz");
    ui.run(0.3);
    ui.screenshot(QStringLiteral("pending-exported"));
    EXPECT_TRUE(seen("exportStatus"));
    EXPECT_EQ(textOf("exportStatus").toStdString(),
              "Archive written: " + where.path().string() + "/tolmo-pending-19700101-000000.tar.gz");
}

}  // namespace
}  // namespace tolmo::test
