// The pending records view as the technician sees it, offscreen: the records still on the device
// with what the last synchronisation made of them (a refusal and a failure kept from an earlier
// pass, stuck records marked), in two languages; the folder choice of the export in folder mode;
// and the written archive's path.
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QUrl>
#include <string>

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/sync/sync_results.h"
#include "fakes/fake_archive_writer.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

std::string stepRecord(const std::string& name, const std::string& at, const std::string& evidences = "") {
    return R"({"log_type":"step","id":"RUN-1","logs_step":{"id":"s","name":")" + name + R"(","updated_at":")" + at +
           R"(","evidences":[)" + evidences + "]}}";
}

class PendingRecordsUi : public ::testing::Test {
protected:
    UiHarness ui{UiOptions{.online = false, .version = "4.5.6", .launchLink = {}, .http = nullptr}};
    FakeArchiveWriter archives;

    void SetUp() override {
        ui.fakes().ports.archives = &archives;
        Config& c = ui.app().ensureConfig();
        c.user_name = "Ana Souza";
        c.customer_name = "ACME";
        writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
        const auto store = [this](const char* name, std::int32_t process, const std::string& json, const char* label) {
            writeRecordFile(ui.files(), std::string(kLogsDir) + "/" + name + kRecordExtension,
                            LogSave{"RUN-1", process, 3, json, label});
        };
        store(
            "h", 41,
            R"({"log_type":"header","id":"RUN-1","content":{"processes_id":41,"processes_name":"Inspeção da bomba centrífuga","created_at":"2026-03-01 09:00:00.000"}})",
            "Header");
        store("s1", 41, stepRecord("Pressão de saída", "2026-03-01 09:04:12.000"), "Normal");
        store("s2", 41,
              stepRecord("Foto do manômetro", "2026-03-01 09:06:40.000",
                         R"({"id":"P1","url":"photo?P1"},{"id":"P2","url":"photo?P2"})"),
              "Normal");
        store("s3", 41, stepRecord("Vedação", "2026-03-01 09:09:03.000"), "Normal");
        ui.files().put(evidencePath("P1", ".jpg"), "p1");
        ui.files().put(evidencePath("P2", ".jpg"), "p2");
        // What an earlier pass left: a refusal and a failed upload.
        ui.files().createDirectory("/sync");
        ui.files().put(SyncResults::kPath,
                       R"({"records":{"s1.kro":{"state":"refused","description":"Revisão 3 não está mais ativa"},)"
                       R"("s2.kro":{"state":"failed","reason":"upload-failed"},"h.kro":{"state":"sent"}}})");
    }

    bool seen(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item && seenInWindow(*item, ui.window());
    }
    QString textOf(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item ? item->property("text").toString() : QString();
    }
    // The texts of the shown list, item by item, top to bottom.
    QStringList shownStates() {
        QStringList out;
        QQuickItem* list = ui.item(QStringLiteral("listPending"));
        if (!list) return out;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (i->objectName() == QLatin1String("pendingState") && seenInWindow(*i, ui.window()))
                out << i->property("text").toString();
            for (QQuickItem* c : i->childItems()) walk(c);
        };
        walk(list);
        return out;
    }
    // `entryShot`: a screenshot of the activities panel with the view's entry first.
    void openView(const char* entryShot = nullptr) {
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

TEST_F(PendingRecordsUi, ListsTheRecordsWithTheirStateInPortuguese) {
    ui.app().ensureConfig().language = "pt-BR";
    openView("home-pending-entry-pt");
    EXPECT_EQ(textOf("textPendingEntry"), QStringLiteral("Registros no dispositivo: 4"));
    ui.screenshot(QStringLiteral("pending-records-pt"));
    EXPECT_EQ(textOf("titlePending"), QStringLiteral("Registros pendentes"));
    // The header was accepted but is still on the device (its deletion failed).
    EXPECT_EQ(shownStates().join(QStringLiteral("\n")).toStdString(),
              "Enviado\nRecusado pela plataforma: Revisão 3 não está mais ativa\n"
              "Falhou: o envio de uma evidência falhou\nAguardando envio");
    EXPECT_TRUE(seen("btExportPending"));
    EXPECT_GE(windowRect(*ui.item(QStringLiteral("btExportPending"))).height(), 48);
    EXPECT_GE(windowRect(*ui.item(QStringLiteral("btClosePending"))).height(), 48);

    ui.tap(QStringLiteral("btClosePending"));
    ui.run(0.6);
    EXPECT_FALSE(seen("titlePending"));
    EXPECT_TRUE(seen("btPending"));
}

TEST_F(PendingRecordsUi, ExportsIntoTheFolderChosenInThePicker) {
    ui.app().ensureConfig().language = "en-US";
    openView();
    ui.screenshot(QStringLiteral("pending-records-en"));
    ui.tap(QStringLiteral("btExportPending"));
    ui.run(0.6);
    ASSERT_TRUE(seen("titleExportFolder"));

    TempDir where;
    QDir(QString::fromStdString(where.path().string())).mkpath(QStringLiteral("usb-stick/support"));
    QDir(QString::fromStdString(where.path().string())).mkpath(QStringLiteral("documents"));
    test::writeFile(where.path() / "not-a-folder.txt", "x");
    QQuickItem* picker = ui.item(QStringLiteral("exportFolderPicker"));
    ASSERT_NE(picker, nullptr);
    picker->setProperty("folder", QUrl::fromLocalFile(QString::fromStdString(where.path().string())));
    ui.run(0.5);
    ui.screenshot(QStringLiteral("pending-export-folder"));
    EXPECT_TRUE(seen("btExportHere"));
    EXPECT_EQ(textOf("btExportHere"), QStringLiteral("USE THIS FOLDER"));

    ui.tap(QStringLiteral("btExportHere"));
    ui.run(0.6);
    ASSERT_EQ(archives.requests.size(), 1u);
    EXPECT_EQ(archives.requests[0].folder, where.path().string());
    EXPECT_FALSE(seen("titleExportFolder"));
    archives.succeed(ui.files(), where.path().string() + "/tolmo-pending-19700101-000000.tar.gz");
    ui.run(0.3);
    ui.screenshot(QStringLiteral("pending-exported"));
    EXPECT_TRUE(seen("exportStatus"));
    EXPECT_EQ(textOf("exportStatus").toStdString(),
              "Archive written: " + where.path().string() + "/tolmo-pending-19700101-000000.tar.gz");
}

}  // namespace
}  // namespace tolmo::test
