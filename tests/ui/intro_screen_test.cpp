// The intro screen and the way to the home screen, rendered offscreen and looked at as a person
// would: texts, visibility, place in the window, and pixels.
#include <gtest/gtest.h>

#include <QFont>
#include <QQuickItem>
#include <utility>

#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Drives the intro screen through a UiHarness by running time forward, tapping items by name, then
// reading item properties and a screenshot. Each test builds its own harness and shares only these
// constant strings with the others. Time must first pass the clip, through reachPanels, before a
// panel can be read or tapped. From there the tests follow the ways out of the intro: changing
// language, being offline, a login app that fails to start, and a login answered by a link that
// leads to the home screen.
const QString kTitlePt = QStringLiteral("Usuário não identificado");
const QString kTextPt = QStringLiteral(
    "Você deve estar autenticado pelo TOLMO login para acessar esse módulo. Clique abaixo para acessar o TOLMO login.");

// A missing item gives a text that names it, so the comparison in the caller fails with a readable
// message instead of dereferencing null.
QString textOf(UiHarness& ui, const QString& name) {
    QQuickItem* item = ui.item(name);
    return item ? item->property("text").toString() : QStringLiteral("<no item %1>").arg(name);
}

// Past the intro clip (3 s) and the panel's opening.
void reachPanels(UiHarness& ui) {
    // Runs 3.6 s on top of the time already run: after an earlier run(1.0) the screen stands at
    // 4.6 s, which is still past the clip.
    ui.run(3.0 + 0.6);
}

// A failed ASSERT leaves only this helper, so a caller looping over names still checks the rest.
void expectSeen(UiHarness& ui, const QString& name) {
    QQuickItem* item = ui.item(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    EXPECT_TRUE(seenInWindow(*item, ui.window())) << name.toStdString() << " is not fully shown in the window";
}

TEST(IntroScreen, ShowsTheIdentificationPanelAfterTheClip) {
    UiHarness ui;
    // One second falls inside the 3 s clip: the panel must already exist by then, but stay hidden.
    ui.run(1.0);
    QQuickItem* panel = ui.item(QStringLiteral("panelModal"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible()) << "the panel shows while the clip plays";

    reachPanels(ui);
    const QImage shot = ui.screenshot(QStringLiteral("intro-identification"));
    // The colour counts below read this image, so a null one ends the test here.
    ASSERT_FALSE(shot.isNull());

    EXPECT_EQ(ui.bridge().screenName(), QStringLiteral("Intro"));
    EXPECT_EQ(textOf(ui, QStringLiteral("versionLabel")), QStringLiteral("v.4.5.6"));
    EXPECT_EQ(textOf(ui, QStringLiteral("titleModal")), kTitlePt);
    EXPECT_EQ(textOf(ui, QStringLiteral("textModal")), kTextPt);
    for (const char* name : {"versionLabel", "panelModal", "titleModal", "textModal", "btLogin", "btLanguage"})
        expectSeen(ui, QString::fromLatin1(name));
    // The two panels exclude each other: with a connection, only the identification panel may
    // show.
    EXPECT_FALSE(ui.item(QStringLiteral("panelLogin"))->isVisible());

    // Drawn, not blank: card, text and button colours in the panel, glyphs on the label.
    EXPECT_GE(colourCount(shot, windowRect(*ui.item(QStringLiteral("panelModal")))), 8);
    EXPECT_GE(colourCount(shot, windowRect(*ui.item(QStringLiteral("titleModal")))), 3);
    EXPECT_GE(colourCount(shot, windowRect(*ui.item(QStringLiteral("versionLabel")))), 3);

    // Large touch targets.
    for (const char* name : {"btLogin", "btLanguage"}) {
        const QRect r = windowRect(*ui.item(QString::fromLatin1(name)));
        EXPECT_GE(r.height(), 48) << name;
        EXPECT_GE(r.width(), 48) << name;
    }
}

// Which of the language button's marks is drawn as the active one.
QString markedLanguage(UiHarness& ui, const QString& button) {
    // Collects the code of each underlined mark, so an exact match also proves that no other is
    // underlined: none gives an empty string, and PT with EN gives "PTEN".
    QString marked;
    for (const char* code : {"PT", "EN", "ES"}) {
        // The mark's name is built from the button's, for example btLanguage gives
        // btLanguageMarkPT, so the same check serves the button of either panel.
        QQuickItem* mark = ui.item(button + QStringLiteral("Mark") + QLatin1String(code));
        if (!mark) return QStringLiteral("<no mark %1>").arg(QLatin1String(code));
        if (mark->property("font").value<QFont>().underline()) marked += QLatin1String(code);
    }
    return marked;
}

TEST(IntroScreen, LanguageButtonCyclesThePanelTextsAndMarksTheActiveLanguage) {
    UiHarness ui;
    reachPanels(ui);
    EXPECT_EQ(markedLanguage(ui, QStringLiteral("btLanguage")), QStringLiteral("PT"));
    // The rows are in tap order, starting from Portuguese: the first tap gives English, the second
    // Spanish, and the third must wrap round to Portuguese.
    const std::pair<QString, QString> expected[] = {{QStringLiteral("Unidentified user"), QStringLiteral("EN")},
                                                    {QStringLiteral("Usuario no identificado"), QStringLiteral("ES")},
                                                    {kTitlePt, QStringLiteral("PT")}};
    for (const auto& [title, mark] : expected) {
        ui.tap(QStringLiteral("btLanguage"));
        // The tap needs some running time to take effect before the texts and marks are read.
        ui.run(0.5);
        EXPECT_EQ(textOf(ui, QStringLiteral("titleModal")), title);
        EXPECT_EQ(markedLanguage(ui, QStringLiteral("btLanguage")), mark);
        expectSeen(ui, QStringLiteral("titleModal"));
        if (mark == QStringLiteral("EN")) ui.screenshot(QStringLiteral("intro-identification-en"));
    }
}

TEST(IntroScreen, OfflineShowsTheProblemPanel) {
    UiOptions offline;
    // Set before the harness is built, because the options go in through its constructor.
    offline.online = false;
    UiHarness ui(offline);
    reachPanels(ui);
    const QImage shot = ui.screenshot(QStringLiteral("intro-no-internet"));

    EXPECT_EQ(textOf(ui, QStringLiteral("titleLogin")), QStringLiteral("Device não conectado na Internet"));
    EXPECT_EQ(textOf(ui, QStringLiteral("textLogin")),
              QStringLiteral("Conecte o device na internet para poder usar o TOLMO construction."));
    for (const char* name : {"panelLogin", "titleLogin", "textLogin", "btCloseLogin", "btLanguageModule"})
        expectSeen(ui, QString::fromLatin1(name));
    // The problem panel has a language button of its own, whose marks must agree with the
    // Portuguese texts.
    EXPECT_EQ(markedLanguage(ui, QStringLiteral("btLanguageModule")), QStringLiteral("PT"));
    EXPECT_FALSE(ui.item(QStringLiteral("panelModal"))->isVisible());
    EXPECT_GE(colourCount(shot, windowRect(*ui.item(QStringLiteral("panelLogin")))), 8);

    // The close button closes it and brings the identification panel back.
    ui.tap(QStringLiteral("btCloseLogin"));
    // Leaves time for one panel to close and the other to open; both ends of the swap are checked
    // next.
    ui.run(1.0);
    EXPECT_FALSE(ui.item(QStringLiteral("panelLogin"))->isVisible());
    expectSeen(ui, QStringLiteral("panelModal"));
    EXPECT_EQ(textOf(ui, QStringLiteral("titleModal")), kTitlePt);
}

TEST(IntroScreen, LoginAppThatCannotStartSwapsToTheProblemPanel) {
    UiOptions launched;
    // The customer name in this link is the one the problem text must quote below as the support
    // contact.
    launched.launchLink = "tolmoconstruction://mylink?customer_name=ACME";
    UiHarness ui(launched);
    reachPanels(ui);
    ui.tap(QStringLiteral("btLogin"));
    // The launch fails only after the tap has asked for it. If there is no launch to fail, the
    // test stops here, since the panel checks would then say nothing about a failed start.
    ASSERT_TRUE(ui.launcher().failNext("no handler for tolmologin"));
    ui.run(1.0);
    ui.screenshot(QStringLiteral("intro-not-installed"));

    EXPECT_FALSE(ui.item(QStringLiteral("panelModal"))->isVisible());
    for (const char* name : {"panelLogin", "titleLogin", "textLogin", "btCloseLogin"})
        expectSeen(ui, QString::fromLatin1(name));
    EXPECT_EQ(textOf(ui, QStringLiteral("titleLogin")), QStringLiteral("Módulo não instalado no device"));
    // ACME here comes from customer_name in the launch link, which shows that the link's value
    // reaches the message.
    EXPECT_EQ(textOf(ui, QStringLiteral("textLogin")),
              QStringLiteral("Entre em contato com com o suporte \"ACME\" para solicitar a instalação ou baixe "
                             "diretamente na Play Store."));
}

TEST(IntroScreen, LoginThenHandOverLinkOpensHome) {
    UiHarness ui;
    reachPanels(ui);
    ui.tap(QStringLiteral("btLogin"));
    ui.run(0.1);
    // Exactly one launch must have been asked for before the link arrives, so that the link stands
    // for the login app's answer.
    ASSERT_EQ(ui.launcher().launches().size(), 1u) << "the tap did not reach the login button";

    // The pairs are separated by "?" throughout, not "&". user_name and customer_name come back in
    // the home texts checked below, and pt-BR matches the Portuguese greeting.
    ASSERT_TRUE(
        ui.deliverLink("tolmoconstruction://mylink?language=pt-BR?fromLogin=true?user_name=Ana?customer_name=ACME"));
    // Stops as soon as Home is the current screen and fails after 2 s. The extra half second that
    // follows lets the screen settle before the picture.
    ASSERT_TRUE(ui.runUntil([&] { return ui.bridge().screenName() == QStringLiteral("Home"); }, 2.0));
    ui.run(0.5);
    const QImage shot = ui.screenshot(QStringLiteral("home"));

    // Null means that the intro's items have left the item tree, not merely been hidden.
    EXPECT_EQ(ui.item(QStringLiteral("btLogin")), nullptr) << "intro items outlive their screen";
    EXPECT_EQ(textOf(ui, QStringLiteral("textHome")), QStringLiteral("Olá, Ana"));
    EXPECT_EQ(textOf(ui, QStringLiteral("customerName")), QStringLiteral("ACME"));
    for (const char* name : {"header", "textHome", "customerName"}) expectSeen(ui, QString::fromLatin1(name));
    EXPECT_GE(colourCount(shot, windowRect(*ui.item(QStringLiteral("textHome")))), 3);
}

}  // namespace
}  // namespace tolmo::test
