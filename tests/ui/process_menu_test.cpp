// The process screen's menu rendered offscreen, tapped as a technician would: the menu on the
// begin panel and on a normal step, the help of the step, the notes with a dictation, and the exit
// confirmation that leads back to the home screen.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/qt_image_decoder.h"
#include "core/session/config.h"
#include "fakes/fake_preferences.h"
#include "fakes/fake_speech_recognizer.h"
#include "support/revision_fixture.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString();
}

// A fixture revision on the process screen of the real shell, with a recogniser the test speaks
// through.
class MenuUi {
public:
    explicit MenuUi(const std::string& language) {
        speech = std::make_unique<FakeSpeechRecognizer>(ui.app().scheduler());
        Ports& ports = ui.fakes().ports;
        ports.images = &images;
        ports.preferences = &preferences;
        ports.speech = speech.get();
        loadRevision("tour", language, ui.app().ensureConfig(), ui.files());
        ui.app().ensureConfig().user_name = "Ana";
        ui.app().loadScreen("Process");
        settle(0.3);
    }

    // Frames for `seconds`, then until the step view has come to rest on its page: a view torn
    // down while it slides leaves its animation behind.
    void settle(double seconds) {
        ui.run(seconds);
        QQuickItem* view = ui.item(QStringLiteral("Scroll-Snap"));
        Screen* screen = ui.app().screen();
        Node* snap = screen ? screen->find("Scroll-Snap") : nullptr;
        Node* pages = screen ? screen->find("pages") : nullptr;
        if (view && snap && pages) {
            const bool rested = QTest::qWaitFor(
                [&] {
                    return stepViewRestsOn(*view, static_cast<int>(pages->children().size()),
                                           static_cast<int>(std::lround(snap->value)));
                },
                10000);
            EXPECT_TRUE(rested) << "the step view is still moving";
        }
        ui.run(1.0 / 60);
        (void)ui.window().grabWindow();
    }

    // A tap on the item's centre, then the frames of the clips it starts.
    void tap(const QString& name, double seconds = 0.5) {
        QQuickItem* item = ui.item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(seenInWindow(*item, ui.window())) << name.toStdString() << " cannot be reached";
        ui.tap(name);
        settle(seconds);
    }

    bool seen(const QString& name) {
        QQuickItem* item = ui.item(name);
        return item && seenInWindow(*item, ui.window());
    }
    void expectSeen(const QString& name, const QString& text = {}) {
        EXPECT_TRUE(seen(name)) << name.toStdString() << " is not fully shown";
        if (!text.isNull()) {
            EXPECT_EQ(textOf(ui.item(name)), text) << name.toStdString();
        }
    }
    // A label inside an item (a menu entry's title).
    QString labelIn(const QString& item, const QString& label) {
        QQuickItem* root = ui.item(item);
        std::vector<QQuickItem*> stack{root};
        while (!stack.empty()) {
            QQuickItem* i = stack.back();
            stack.pop_back();
            if (!i) continue;
            if (i->objectName() == label) return textOf(i);
            for (QQuickItem* c : i->childItems()) stack.push_back(c);
        }
        return {};
    }
    // A button a gloved finger can hit.
    void expectTarget(const QString& name) {
        QQuickItem* item = ui.item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        EXPECT_GE(windowRect(*item).height(), 48) << name.toStdString();
        EXPECT_GE(windowRect(*item).width(), 48) << name.toStdString();
    }
    // The menu's entries a person sees, in order.
    std::vector<QString> entries() {
        std::vector<QString> out;
        for (const char* e : {"btHelp", "btEvidences", "btNotes", "btExit"})
            if (seen(QString::fromLatin1(e))) out.push_back(QString::fromLatin1(e));
        return out;
    }

    // Made once the harness is there, gone after it: the screen subscribed to it goes first.
    std::unique_ptr<FakeSpeechRecognizer> speech;
    app::QtImageDecoder images;
    FakePreferences preferences;
    UiHarness ui;
};

TEST(ProcessMenuUi, EntriesByPanelHelpNotesWithDictationAndExit) {
    MenuUi s("en");
    ASSERT_EQ(s.ui.bridge().screenName(), QStringLiteral("Process"));

    // Begin panel: only the exit entry.
    s.tap(QStringLiteral("btMenu"));
    s.ui.screenshot(QStringLiteral("menu-begin-en"));
    s.expectSeen(QStringLiteral("menuTitle"), QStringLiteral("Process menu"));
    s.expectSeen(QStringLiteral("menuText"));
    EXPECT_EQ(s.entries(), std::vector<QString>{QStringLiteral("btExit")});
    EXPECT_EQ(s.labelIn(QStringLiteral("btExit"), QStringLiteral("btExitTitle")), QStringLiteral("Exit"));
    s.expectTarget(QStringLiteral("btCloseMenu"));
    s.expectTarget(QStringLiteral("btExit"));
    s.tap(QStringLiteral("btCloseMenu"));
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelMenu"))->isVisible());

    // A normal step with help: help, notes and exit.
    s.tap(QStringLiteral("btNext"), 0.6);
    s.tap(QStringLiteral("btMenu"));
    s.ui.screenshot(QStringLiteral("menu-normal-en"));
    EXPECT_EQ(s.entries(),
              (std::vector<QString>{QStringLiteral("btHelp"), QStringLiteral("btNotes"), QStringLiteral("btExit")}));
    EXPECT_EQ(s.labelIn(QStringLiteral("btNotes"), QStringLiteral("btNoteTitle")), QStringLiteral("Annotations"));
    EXPECT_EQ(s.labelIn(QStringLiteral("btHelp"), QStringLiteral("btHelpText")),
              QStringLiteral("Get help with this step in the process."));

    // The help of the step.
    s.tap(QStringLiteral("btHelp"), 0.6);
    s.ui.screenshot(QStringLiteral("menu-help-en"));
    s.expectSeen(QStringLiteral("menuHelpTitle"), QStringLiteral("Help"));
    EXPECT_FALSE(s.seen(QStringLiteral("backMenu")));
    EXPECT_TRUE(s.seen(QStringLiteral("scrollHelp")));
    EXPECT_FALSE(s.ui.app().screen()->findByTag("delete").empty());
    s.expectSeen(QStringLiteral("btCloseMenu"));
    // A tap beside the sheet closes it at once.
    QTest::mouseClick(&s.ui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, s.ui.window().height() / 2));
    s.settle(0.1);
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelMenu"))->isVisible());

    // Notes: typed, then dictated over.
    s.tap(QStringLiteral("btMenu"));
    s.tap(QStringLiteral("btNotes"), 0.6);
    s.expectSeen(QStringLiteral("menuNotesTitle"), QStringLiteral("Annotations"));
    s.expectSeen(QStringLiteral("menuNotesText"));
    s.expectSeen(QStringLiteral("notes"));
    s.tap(QStringLiteral("notes"), 0.1);
    for (char c : std::string("Seal worn")) QTest::keyClick(&s.ui.window(), c);
    s.settle(0.1);
    Node* notes = s.ui.app().screen()->find("notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text, "Seal worn");
    s.expectTarget(QStringLiteral("btMicOn"));
    EXPECT_TRUE(s.ui.item(QStringLiteral("btMicOn"))->isEnabled());
    s.tap(QStringLiteral("btMicOn"), 0.1);
    EXPECT_TRUE(s.speech->isRecording());
    EXPECT_FALSE(s.seen(QStringLiteral("btMicOn")));
    s.speech->partial("open the");
    s.settle(0.1);
    EXPECT_EQ(textOf(s.ui.item(QStringLiteral("notes"))), QStringLiteral("open the"));
    s.speech->final("open the valve and check the seal");
    s.settle(0.1);
    s.ui.screenshot(QStringLiteral("menu-notes-dictating-en"));
    s.expectSeen(QStringLiteral("btMicOff"));
    s.expectTarget(QStringLiteral("btMicOff"));
    s.speech->endOfSpeech();
    s.settle(0.1);
    s.ui.screenshot(QStringLiteral("menu-notes-en"));
    EXPECT_EQ(textOf(s.ui.item(QStringLiteral("notes"))), QStringLiteral("open the valve and check the seal"));
    EXPECT_EQ(notes->text, "open the valve and check the seal");
    s.expectSeen(QStringLiteral("btMicOn"));
    EXPECT_FALSE(s.seen(QStringLiteral("btMicOff")));
    s.tap(QStringLiteral("btCloseMenu"));

    // Exit: the confirmation, then the home screen.
    s.tap(QStringLiteral("btMenu"));
    s.tap(QStringLiteral("btExit"), 0.6);
    s.ui.screenshot(QStringLiteral("menu-exit-en"));
    s.expectSeen(QStringLiteral("menuExitTitle"), QStringLiteral("Exit process"));
    s.expectSeen(QStringLiteral("menuExitText"),
                 QStringLiteral("Do you want to exit the process? Any unfinished steps in the process will not be "
                                "saved."));
    s.expectSeen(QStringLiteral("menuExitButton"));
    EXPECT_EQ(textOf(s.ui.item(QStringLiteral("menuExitButton"))), QStringLiteral("EXIT"));
    s.expectTarget(QStringLiteral("menuExitButton"));
    s.tap(QStringLiteral("menuExitButton"), 0.7);
    EXPECT_EQ(s.ui.bridge().screenName(), QStringLiteral("Process")) << "the screen fades out first";
    EXPECT_LT(s.ui.item(QStringLiteral("header"))->opacity(), 0.99);
    EXPECT_TRUE(s.ui.runUntil([&] { return s.ui.app().screenName() == "Home"; }, 1.0));
    s.settle(0.1);
    EXPECT_EQ(s.ui.bridge().screenName(), QStringLiteral("Home"));
    EXPECT_FALSE(s.speech->subscribed());
}

TEST(ProcessMenuUi, PortugueseTextsAndNoDictationWithoutPermission) {
    MenuUi s("pt-BR");
    s.speech->answer = SpeechAuthorization::Denied;
    // The answer arrives with the screen's start: load it again with the refusal in place.
    s.ui.app().loadScreen("Process");
    s.settle(0.3);
    s.tap(QStringLiteral("btNext"), 0.6);
    s.tap(QStringLiteral("btMenu"));
    s.ui.screenshot(QStringLiteral("menu-normal-pt-BR"));
    s.expectSeen(QStringLiteral("menuTitle"), QStringLiteral("Menu de processos"));
    EXPECT_EQ(s.labelIn(QStringLiteral("btNotes"), QStringLiteral("btNoteTitle")), QStringLiteral("Notas"));
    EXPECT_EQ(s.labelIn(QStringLiteral("btExit"), QStringLiteral("btExitText")),
              QStringLiteral("Sair do processo em execução."));
    s.tap(QStringLiteral("btNotes"), 0.6);
    s.ui.screenshot(QStringLiteral("menu-notes-pt-BR"));
    EXPECT_EQ(s.speech->language, "pt-BR");
    s.expectSeen(QStringLiteral("btMicOn"));
    EXPECT_FALSE(s.ui.item(QStringLiteral("btMicOn"))->isEnabled()) << "permission denied";
    s.expectSeen(QStringLiteral("micReason"), QStringLiteral("Sem permissão para usar o microfone: digite as notas."));
    s.ui.tap(QStringLiteral("btMicOn"));
    s.settle(0.1);
    EXPECT_EQ(s.speech->starts, 0);
    s.expectSeen(QStringLiteral("notes"));
}

// The begin panel's mark starts the run; every sub-panel has a way back to the menu list, and the
// exit confirmation a cancel.
TEST(ProcessMenuUi, BeginMarkStartsTheRunAndSubPanelsLeadBackToTheList) {
    MenuUi s("es-419");
    s.ui.screenshot(QStringLiteral("begin-es-419"));
    s.expectTarget(QStringLiteral("btStart"));
    EXPECT_FALSE(s.ui.app().screen()->find("btBack")->interactable);
    s.tap(QStringLiteral("btStart"), 0.6);
    EXPECT_TRUE(s.ui.app().screen()->find("btBack")->interactable) << "the run went on as with Next";
    EXPECT_FALSE(s.seen(QStringLiteral("btStart")));

    s.tap(QStringLiteral("btMenu"));
    EXPECT_FALSE(s.seen(QStringLiteral("btMenuBack"))) << "the list is the menu's first panel";
    s.tap(QStringLiteral("btNotes"), 0.6);
    s.expectSeen(QStringLiteral("btMenuBack"));
    s.expectTarget(QStringLiteral("btMenuBack"));
    s.ui.screenshot(QStringLiteral("menu-notes-back-es-419"));
    s.tap(QStringLiteral("btMenuBack"), 0.6);
    EXPECT_TRUE(s.seen(QStringLiteral("btNotes")));
    EXPECT_FALSE(s.seen(QStringLiteral("menuNotesTitle")));

    s.tap(QStringLiteral("btExit"), 0.6);
    s.expectSeen(QStringLiteral("menuExitCancel"), QStringLiteral("CANCELAR"));
    s.expectTarget(QStringLiteral("menuExitCancel"));
    s.ui.screenshot(QStringLiteral("menu-exit-es-419"));
    s.tap(QStringLiteral("menuExitCancel"), 0.6);
    EXPECT_TRUE(s.seen(QStringLiteral("btExit")));
    EXPECT_FALSE(s.seen(QStringLiteral("menuExitButton")));
    EXPECT_EQ(s.ui.bridge().screenName(), QStringLiteral("Process"));
}

}  // namespace
}  // namespace tolmo::test
