// A step whose record cannot be stored, as the technician sees it: the message over the step, in
// Portuguese, and the run going on once there is room again.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <cmath>

#include "core/engine/dynamic_content.h"
#include "core/records/record_files.h"
#include "core/screens/process_screen.h"
#include "support/revision_fixture.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

TEST(LogNotSavedUi, FullStorageShowsTheMessageOverTheStepAndALaterNextWritesIt) {
    UiHarness ui;
    loadRevision("tour", "pt-BR", ui.app().ensureConfig(), ui.files());
    DynamicContent* engine = nullptr;
    ui.app().addScreen("Process", [&engine](App& a) {
        ProcessScreen p = makeProcessScreen(a, ProcessServices{});
        engine = p.engine;
        return std::move(p.screen);
    });
    ui.app().loadScreen("Process");
    ui.run(0.5);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(listRecordKeys(ui.files(), kLogsDir).size(), 1u);  // the header

    ui.files().setFull(true);
    ui.tap(QStringLiteral("btNext"));
    ui.run(0.5);
    EXPECT_EQ(engine->runState().actualStep, "begin");  // still on the begin panel
    QQuickItem* title = ui.item(QStringLiteral("titleProblem"));
    QQuickItem* text = ui.item(QStringLiteral("textProblem"));
    QQuickItem* close = ui.item(QStringLiteral("btCloseModal"));
    ASSERT_TRUE(title && text && close);
    EXPECT_TRUE(seenInWindow(*title, ui.window()));
    EXPECT_TRUE(seenInWindow(*text, ui.window()));
    EXPECT_TRUE(seenInWindow(*close, ui.window()));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Etapa não salva"));
    EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("Não foi possível salvar esta etapa")));
    // A gloved thumb finds the way back.
    EXPECT_GE(windowRect(*close).width(), 48);
    EXPECT_GE(windowRect(*close).height(), 48);
    ui.screenshot(QStringLiteral("log_step_not_saved_pt"));
    EXPECT_EQ(listRecordKeys(ui.files(), kLogsDir).size(), 1u);

    ui.files().setFull(false);
    ui.tap(QStringLiteral("btCloseModal"));
    ui.run(0.5);
    EXPECT_FALSE(seenInWindow(*title, ui.window()));
    ui.tap(QStringLiteral("btNext"));
    ui.run(0.8);
    EXPECT_EQ(engine->runState().actualStepId, "n1");
    EXPECT_EQ(listRecordKeys(ui.files(), kLogsDir).size(), 2u);  // header and begin
    // The step view slides in real time: the picture is taken once it rests on the new step.
    QQuickItem* view = ui.item(QStringLiteral("Scroll-Snap"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const double x = view->property("contentX").toDouble() - view->property("originX").toDouble();
            return view->property("currentIndex").toInt() == 1 && std::abs(x - view->width()) < 0.5;
        },
        10000));
    ui.run(1.0 / 60);
    ui.screenshot(QStringLiteral("log_step_saved_after_retry_pt"));
}

}  // namespace
}  // namespace tolmo::test
