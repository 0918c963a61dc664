// The low-storage message as the technician sees it: over the step whose photo cannot be taken (in
// Portuguese) and over the details whose download cannot start (in English), with the way back.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <string>

#include "core/engine/dynamic_content.h"
#include "core/home/home_search.h"
#include "core/records/record_files.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "fakes/fake_free_space.h"
#include "fakes/fake_http.h"
#include "support/revision_fixture.h"
#include "support/signed_in.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Replaces the free-space port with a fake holding too few bytes, tries an action that needs more,
// and checks that the message appears and the action never began. One test walks a process to its
// photo step and looks at the camera and the stored evidence; the other opens a process's details
// over fake HTTP and looks at the requests and the process directory. Both go through
// expectMessageSeen for the panel and then compare its texts, including the free and needed
// amounts.
QString textOf(const char* name, UiHarness& ui) {
    QQuickItem* item = ui.item(QString::fromUtf8(name));
    return item ? item->property("text").toString() : QString();
}

// The message panel is in view with its close button big enough for a gloved thumb.
void expectMessageSeen(UiHarness& ui) {
    // A missing item ends this helper at once, so the close button can be dereferenced after the
    // loop.
    for (const char* name : {"titleProblem", "textProblem", "btCloseModal"}) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(seenInWindow(*item, ui.window())) << name;
    }
    const QRect close = windowRect(*ui.item(QStringLiteral("btCloseModal")));
    EXPECT_GE(close.width(), 48);
    EXPECT_GE(close.height(), 48);
}

TEST(LowStorageUi, APhotoThatWouldNotFitIsNotStartedAndTheStepStillAsksForIt) {
    UiHarness ui;
    // 12 << 20 is 12,582,912 bytes, the "12 MB" of the message below, and less than the 60 MB it
    // asks for.
    FakeFreeSpace space(12u << 20);
    ui.fakes().ports.freeSpace = &space;
    loadRevision("tour", "pt-BR", ui.app().ensureConfig(), ui.files());
    DynamicContent* engine = nullptr;
    ui.app().addScreen("Process", [&engine](App& a) {
        // The engine pointer is copied out before the screen is moved to the app, and lets the
        // test read the run state directly. It stays null until loadScreen runs this factory.
        ProcessScreen p = makeProcessScreen(a, ProcessServices{});
        engine = p.engine;
        return std::move(p.screen);
    });
    ui.app().loadScreen("Process");
    ui.run(0.5);
    ASSERT_NE(engine, nullptr);
    // The first Next leaves the begin panel for the first step and the second reaches i1, the step
    // that asks for a photo. Each tap gets 0.8 s for the step change.
    for (int i = 0; i < 2; ++i) {
        ui.tap(QStringLiteral("btNext"));
        ui.run(0.8);
    }
    ASSERT_EQ(engine->runState().actualStepId, "i1");

    ui.tap(QStringLiteral("btEvidence"));
    ui.run(0.5);
    // No camera request may be waiting: the refusal comes before the camera is asked.
    EXPECT_FALSE(ui.camera().pending());
    QQuickItem* capture = ui.item(QStringLiteral("titleCapture_t"));
    // The capture panel may be absent or merely out of view; either shows that it did not open.
    EXPECT_TRUE(!capture || !seenInWindow(*capture, ui.window()));
    expectMessageSeen(ui);
    EXPECT_EQ(textOf("titleProblem", ui), QStringLiteral("Armazenamento insuficiente"));
    const QString text = textOf("textProblem", ui);
    // Only the opening sentence and the amounts are fixed, so the advice around them can change
    // without breaking the test.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Não há espaço livre suficiente no dispositivo para tirar a foto.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Livre: 12 MB. Necessário: 60 MB."))) << text.toStdString();
    ui.screenshot(QStringLiteral("low-storage-photo-pt-BR"));

    ui.tap(QStringLiteral("btCloseModal"));
    ui.run(0.5);
    QQuickItem* evidence = ui.item(QStringLiteral("btEvidence"));
    ASSERT_NE(evidence, nullptr);
    EXPECT_TRUE(seenInWindow(*evidence, ui.window()));
    // Closing the message must leave no evidence entry behind, or the step would count a photo
    // that was never taken.
    EXPECT_TRUE(engine->answers().evidenceLogs.empty());
}

TEST(LowStorageUi, ADownloadThatWouldNotFitAsksForNothing) {
    const std::string api = "https://platform.test/api";
    FakeHttp http;
    // The reply is set before the harness starts, and its address carries the same process id, 7,
    // that is opened below.
    http.replyOk(api + "/processes/7?process_type_id=1&active=1",
                 R"({"result":{"type":"S"},"process":{"id":7,"name":"Pump P-7 seal change",)"
                 R"("processes_types":{"id":1,"name":"Maintenance"},"assets":{"id":3,"name":"Pump P-7"},)"
                 R"("revisions":[{"id":9,"created_at":"2026-01-02","updated_at":"2026-02-03","duration":"00:30:00",)"
                 R"("processes_status":{"id":1,"name":"Active"}}]}})");
    UiOptions options;
    // http is declared before the harness that uses it, so it is destroyed after it.
    options.http = &http;
    UiHarness ui(options);
    FakeFreeSpace space(3u << 20);
    ui.fakes().ports.freeSpace = &space;
    signIn(ui.app().ensureConfig(),
           {.language = "en", .link = api, .jwt = "ui-token", .user_id = 0, .user_name = "Ana Souza"});
    // With this choice stored, the usage information does not open over the home screen and cover
    // the details.
    writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
    ui.app().loadScreen("Home");
    ui.run(1.0);
    HomeSearch* search = ui.app().screen()->controller<HomeSearch>();
    ASSERT_NE(search, nullptr);
    // Opens the details through the controller instead of a tap on a search result, so no search
    // is needed first.
    search->btProcess(7, true);
    ui.run(1.0);
    // Requests up to here belong to opening the details; the loop below looks only at those made
    // after the tap.
    const std::size_t asked = http.requests().size();

    ui.tap(QStringLiteral("btDownloadResume"));
    ui.run(0.5);
    // Other requests may still come; only an address with "/revisions/" would mean that the
    // download had begun. With no new requests the loop does not run.
    for (std::size_t i = asked; i < http.requests().size(); ++i)
        EXPECT_EQ(http.requests()[i].url.find("/revisions/"), std::string::npos) << http.requests()[i].url;
    expectMessageSeen(ui);
    EXPECT_EQ(textOf("titleProblem", ui), QStringLiteral("Not enough storage"));
    const QString text = textOf("textProblem", ui);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("There is not enough free space on the device to download the process.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Free: 3 MB. Needed: 60 MB."))) << text.toStdString();
    ui.screenshot(QStringLiteral("low-storage-download-en"));
    // The directory must not even have been created, so the refusal came before anything was
    // written there.
    EXPECT_FALSE(ui.files().isDirectory(kProcessDir));
}

}  // namespace
}  // namespace tolmo::test
