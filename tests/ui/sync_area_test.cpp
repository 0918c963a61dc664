// The sync area of the home screen, rendered offscreen: the progress bar while a pass runs, the
// error text and its reason after a failed pass, and its tap, which sends the records again; "all
// sent" and when after it; the offline sign.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QRegularExpression>
#include <string>

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "fakes/fake_http.h"
#include "support/signed_in.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Both answers go out through FakeHttp::ok, so a refusal differs from an acceptance only in its
// body. The description in the refused one is the text the syncRefusal item has to show.
constexpr const char* kAccepted = R"({"result":{"type":"S"}})";
constexpr const char* kRefused = R"({"result":{"type":"E","description":"Em manutenção"}})";

// SetUp signs in and stores four records but leaves Home unloaded, because loading Home is what
// starts the first pass. A test therefore sets hold or refuse before it calls loadScreen.
class SyncAreaUi : public ::testing::Test {
protected:
    // Declared before ui, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the fake outlives the harness.
    FakeHttp http;
    // The handler reads this on each request, so a test can change the answer between two passes
    // without setting a new handler.
    bool refuse = false;
    UiHarness ui{UiOptions{.online = true, .version = "4.5.6", .launchLink = {}, .http = &http}};

    void SetUp() override {
        http.setHandler([this](const HttpRequest& r) {
            // Only the record upload can be refused. Requests to other addresses are still
            // accepted, so a failed pass comes from the records alone.
            const bool post = r.url.find("/synchronize_processes_log") != std::string::npos;
            return FakeHttp::ok(post && refuse ? kRefused : kAccepted);
        });
        signIn(ui.app().ensureConfig(), {.jwt = "ui-token", .user_name = "Ana Souza"});
        writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
        // The records have the same content but a file each, so the number of files left tells how
        // many are still unsent.
        for (const char* name : {"a", "b", "c", "d"})
            writeRecordFile(ui.files(), std::string(kLogsDir) + "/" + name + kRecordExtension,
                            LogSave{"LOG-1", 7, 3, R"({"log_type":"header","id":"H1"})", "Header"});
    }

    // An accepted record loses its file and a refused one keeps it: 4 before a pass, 3 after one
    // acceptance, 0 when all went through.
    std::size_t stored() { return ui.files().listFiles(kLogsDir).size(); }
    // False for an item that does not exist as well as for one that is hidden, so EXPECT_FALSE
    // holds in both cases.
    bool seen(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item && seenInWindow(*item, ui.window());
    }
    // A missing item gives an empty text, so the comparison fails with a message instead of
    // reading through a null pointer.
    QString textOf(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item ? item->property("text").toString() : QString();
    }
};

TEST_F(SyncAreaUi, ProgressBarWhileAPassRuns) {
    // Held before Home loads, so that the pass cannot finish before the test has looked at it; the
    // loop below then lets the answers out one at a time.
    http.hold(true);
    ui.app().loadScreen("Home");
    ui.run(1.0);
    // One of the four records accepted: a quarter of the bar.
    while (stored() == 4 && http.releaseNext()) ui.run(0.05);
    ui.run(0.3);
    // The loop also ends when nothing is left to release, so this makes sure that exactly one
    // record went before the bar is measured.
    ASSERT_EQ(stored(), 3u);
    ui.screenshot(QStringLiteral("home-sync-running"));
    EXPECT_TRUE(seen("btSync"));
    EXPECT_TRUE(seen("progressSync"));
    EXPECT_TRUE(seen("titleSync"));
    EXPECT_EQ(textOf("titleSync"), QStringLiteral("Processes are being synchronized"));
    EXPECT_FALSE(seen("textSyncError"));
    EXPECT_FALSE(seen("noActivities"));
    EXPECT_FALSE(seen("activitiesCard")) << "an empty card under the sync area";
    QQuickItem* bar = ui.item(QStringLiteral("progressSync"));
    ASSERT_NE(bar, nullptr);
    // Taking first() of an empty list is not allowed, so the test stops here if the bar has no
    // child.
    ASSERT_FALSE(bar->childItems().isEmpty());
    // The first child is taken as the filled part. With one of four records sent it should cover
    // 1/4 of the bar, and the tolerance lets 0.23 to 0.27 pass.
    EXPECT_NEAR(bar->childItems().first()->width() / bar->width(), 0.25, 0.02);

    // The hold ends before the waiting requests are let go, so that those the pass sends next are
    // answered without another release.
    http.hold(false);
    http.releaseAll();
    ui.run(0.5);
    EXPECT_EQ(stored(), 0u);
    EXPECT_FALSE(seen("btSync"));
    EXPECT_TRUE(seen("noActivities"));
    ui.screenshot(QStringLiteral("home-sync-all-sent"));
    EXPECT_TRUE(seen("syncDone"));
    EXPECT_EQ(textOf("textSyncDone"), QStringLiteral("All sent"));
    // The time depends on the clock, so only its shape is checked. The anchors reject any extra
    // text, and an hour written with one digit fails too.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                    .match(textOf("syncDoneTime"))
                    .hasMatch())
        << textOf("syncDoneTime").toStdString();
    EXPECT_FALSE(seen("offlineSign"));
}

TEST_F(SyncAreaUi, ErrorTextAfterAFailedPassAndItsTap) {
    refuse = true;
    ui.app().loadScreen("Home");
    ui.run(1.5);
    ui.screenshot(QStringLiteral("home-sync-failed"));
    EXPECT_TRUE(seen("btSync"));
    EXPECT_TRUE(seen("textSyncError"));
    EXPECT_EQ(textOf("textSyncError"), QStringLiteral("Error synchronizing processes. Click to try again."));
    EXPECT_FALSE(seen("progressSync"));
    EXPECT_FALSE(seen("noActivities"));
    EXPECT_TRUE(seen("reasonRefused"));
    EXPECT_EQ(textOf("reasonRefused"), QStringLiteral("Refused by the platform."));
    EXPECT_TRUE(seen("syncRefusal"));
    EXPECT_EQ(textOf("syncRefusal"), QStringLiteral("Em manutenção"));
    // A refusal is an answer, so the reason for a missing answer must stay hidden.
    EXPECT_FALSE(seen("reasonNoAnswer"));
    EXPECT_FALSE(seen("syncDone"));
    QQuickItem* area = ui.item(QStringLiteral("btSync"));
    ASSERT_NE(area, nullptr);
    EXPECT_GE(windowRect(*area).height(), 48);
    // The refused records must all still be stored, or the tap below would have nothing to send
    // again.
    EXPECT_EQ(stored(), 4u);

    // Changed before the tap, because the tap starts the next pass and its requests already need
    // the accepting answer.
    refuse = false;
    ui.tap(QStringLiteral("btSync"));
    ui.run(0.5);
    EXPECT_EQ(stored(), 0u);
    EXPECT_FALSE(seen("btSync"));
    EXPECT_TRUE(seen("noActivities"));
}

TEST(OfflineSignUi, TheHomeHeaderSaysTheDeviceIsOffline) {
    // With no http given, the harness takes the port away altogether, so no fake server is needed
    // here.
    UiHarness ui{UiOptions{.online = false, .version = "4.5.6", .launchLink = {}, .http = nullptr}};
    signIn(ui.app().ensureConfig(), {.language = "pt-BR", .jwt = "ui-token", .user_name = "Ana Souza"});
    writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
    ui.app().loadScreen("Home");
    ui.run(1.0);
    ui.screenshot(QStringLiteral("home-offline"));
    QQuickItem* sign = ui.item(QStringLiteral("offlineSign"));
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(seenInWindow(*sign, ui.window()));
    QQuickItem* text = ui.item(QStringLiteral("textOfflineSign"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Sem conexão"));
    // Inside the header, wholly.
    QQuickItem* header = ui.item(QStringLiteral("header"));
    ASSERT_NE(header, nullptr);
    // Stricter than the check above, which only asks that the sign lies inside the window.
    EXPECT_TRUE(windowRect(*header).contains(windowRect(*sign)));
}

// The new signs in every language: the offline sign, and after a pass that failed without an
// answer while offline, the error text with its reason under it, each wholly inside the area.
TEST(SyncAreaLanguagesUi, TheReasonAndTheOfflineSignInEachLanguage) {
    // The expected texts are UTF-8, so they are compared through QString::fromUtf8 to keep the
    // accents.
    struct Case {
        const char* language;
        const char* offline;
        const char* reason;
    };
    const Case cases[] = {
        {"pt-BR", "Sem conexão", "Sem conexão com a internet."},
        {"es-419", "Sin conexión", "Sin conexión a internet."},
        {"en-US", "Offline", "No network connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets its own server and harness, so the offline state and the stored
        // record of one case do not reach the next.
        FakeHttp http;
        UiHarness ui{UiOptions{.online = true, .version = "4.5.6", .launchLink = {}, .http = &http}};
        // Set after the harness exists, because it captures ui to switch the network off, and
        // before Home loads and sends the record.
        http.setHandler([&ui](const HttpRequest& r) {
            if (r.url.find("/synchronize_processes_log") == std::string::npos) return FakeHttp::ok(kAccepted);
            // The pass starts online and loses the network during the upload. The switch comes
            // before the failure is returned, so the device already counts as offline when the app
            // handles it.
            ui.fakes().reach.setOnline(false);
            return FakeHttp::refused();
        });
        signIn(ui.app().ensureConfig(), {.language = c.language, .jwt = "ui-token", .user_name = "Ana Souza"});
        writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
        writeRecordFile(ui.files(), std::string(kLogsDir) + "/a" + kRecordExtension,
                        LogSave{"LOG-1", 7, 3, R"({"log_type":"header","id":"H1"})", "Header"});
        ui.app().loadScreen("Home");
        ui.run(1.5);
        // The language is part of the name, as in home-sync-offline-pt-BR, so the cases do not
        // overwrite each other's picture.
        ui.screenshot(QStringLiteral("home-sync-offline-%1").arg(QString::fromUtf8(c.language)));
        QQuickItem* area = ui.item(QStringLiteral("btSync"));
        QQuickItem* reason = ui.item(QStringLiteral("reasonOffline"));
        QQuickItem* error = ui.item(QStringLiteral("textSyncError"));
        QQuickItem* sign = ui.item(QStringLiteral("textOfflineSign"));
        // All four are dereferenced below, so a missing one ends the test here.
        ASSERT_TRUE(area && reason && error && sign);
        EXPECT_EQ(reason->property("text").toString(), QString::fromUtf8(c.reason));
        EXPECT_EQ(sign->property("text").toString(), QString::fromUtf8(c.offline));
        for (QQuickItem* item : {reason, error, sign}) EXPECT_TRUE(seenInWindow(*item, ui.window()));
        EXPECT_TRUE(windowRect(*area).contains(windowRect(*reason)));
        // Guards against a translation that grows into the text next to it; containment in the
        // area alone would not show that.
        EXPECT_FALSE(windowRect(*error).intersects(windowRect(*reason)));
    }
}

}  // namespace
}  // namespace tolmo::test
