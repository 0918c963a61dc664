// The home screen rendered offscreen and tapped as a technician would, in two languages: the
// activities, the module tiles, the settings menu, the usage instructions, the execute list with
// both kinds of process, the delete confirmation and the session panel.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <string>
#include <vector>

#include "adapters/zxing_qr.h"
#include "core/api/platform_client.h"
#include "core/home/home_search.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Drives the home screen through a `UiHarness`: each test prepares the config and the saved files,
// loads "Home", taps items by object name, lets the screen run for a while and then checks what
// the window shows. The `HomeUi` tests share one fixture and run once per language, with the
// expected wording taken from `texts()`; the two plain tests build their own harness because they
// need other files at the start. Files and config must be in place before the screen loads. Some
// steps go past the window and act on a node, a controller or the platform client directly.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

// A missing item gives an empty string, so a comparison with the expected text fails with a
// message instead of crashing on null.
QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString();
}

// Walks the item tree depth first, parent before children, so matches come out in child order,
// hidden ones included. List cards share one object name, which is why a lookup of a single item
// is not enough for them. `root` must not be null.
void collect(QQuickItem* root, const QString& objectName, std::vector<QQuickItem*>& out) {
    if (root->objectName() == objectName) out.push_back(root);
    for (QQuickItem* child : root->childItems()) collect(child, objectName, out);
}

// Only the id, the type and the name differ between the test's processes. The tests use type 1 for
// maintenance, type 2 for inspection, and type 3 for one that neither filter hides.
ProcessSave saved(std::int32_t id, std::int32_t type, const char* name) {
    ProcessSave s;
    s.processId = id;
    s.processName = name;
    s.processProcessesTypesId = type;
    s.processRevisionsUpdatedByUserName = "Ana Souza";
    s.processRevisionsUpdatedAt = "2026-02-01 10:11:12.000";
    s.jsonDiagram = "{}";
    s.jsonSteps = "{}";
    return s;
}

// The brace lists in `texts()` fill these by position, and all are plain strings, so a swapped
// pair would still compile. Keep the order of the fields and of both lists in step.
struct Texts {
    const char* greeting;
    const char* activities;
    const char* menu;
    const char* instructions;
    const char* execute;
    const char* deleteTitle;
};

// Fixture for the tests that run in each language; the parameter is the language code that goes
// into the config. Every test starts on the loaded home screen with two saved processes, one of
// each kind, and a picture for each.
class HomeUi : public ::testing::TestWithParam<const char*> {
protected:
    // The desktop's encoder, for the session QR code; outlives the screens.
    ZxingQrEncoder encoder;
    // Must stay below the encoder: members are destroyed in reverse order, and the harness's ports
    // hold the encoder's address.
    UiHarness ui;

    void SetUp() override {
        ui.fakes().ports.qrEncoder = &encoder;
        Config& c = ui.app().ensureConfig();
        c.language = GetParam();
        c.user_name = "Ana Souza";
        c.customer_name = "ACME";
        c.modules = "10,2,6";
        // The stored "NO" keeps the usage information from opening by itself, so the tests start
        // on the activities. `HomeEarlyTapUi` leaves this record out to get the opposite.
        writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
        writeSavedProcess(ui.files(), saved(5, 1, "Bomba P-5"));
        writeSavedProcess(ui.files(), saved(15, 2, "Caldeira B-2"));
        // The ids 5 and 15 are chosen to overlap: a deletion of process 5 that matched names
        // loosely, by "5-" anywhere in them, would also take "15-2.jpg".
        ui.files().put("/process/5-12.jpg", "jpeg");
        ui.files().put("/process/15-2.jpg", "jpeg");
        // Comes after the config and the files, so that the screen finds them when it loads.
        ui.app().loadScreen("Home");
        ui.run(1.0);
    }

    Texts texts() const {
        if (std::string(GetParam()) == "pt-BR")
            return {"Olá, Ana Souza",     "Atividades programadas",  "Configurações",
                    "Informações de uso", "Processos para executar", "Excluir o processo?"};
        return {"Hello, Ana Souza",  "Scheduled activities", "Settings",
                "Usage information", "Processes to run",     "Delete the process?"};
    }
    // The language is part of the name, as in "home-menu-en", so the two runs of a test do not
    // write to the same screenshot.
    QString shot(const char* what) { return QStringLiteral("home-%1-%2").arg(q(what), q(GetParam())); }

    // The default wait is for taps that change panels. Callers pass a shorter one where the result
    // is due at once, such as a launch or a filter.
    void tapAndSettle(const char* name, double seconds = 0.9) {
        ui.tap(q(name));
        ui.run(seconds);
    }
    // The assertion returns from this helper only; the calling test goes on with its next check.
    void expectSeen(const char* name) {
        QQuickItem* item = ui.item(q(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(seenInWindow(*item, ui.window())) << name << " is not fully shown in the window";
    }
    // An item that does not exist counts as hidden, since a closed panel may have no item at all.
    void expectHidden(const char* name) {
        QQuickItem* item = ui.item(q(name));
        EXPECT_TRUE(!item || !seenInWindow(*item, ui.window())) << name << " shows";
    }
    // Sides are measured in window pixels. The null check has to come first because `windowRect`
    // takes a reference.
    void expectTarget(const QQuickItem* item, const char* what) {
        ASSERT_NE(item, nullptr) << what;
        const QRect r = windowRect(*item);
        EXPECT_GE(r.width(), 48) << what;
        EXPECT_GE(r.height(), 48) << what;
    }
    void expectTarget(const char* name) { expectTarget(ui.item(q(name)), name); }
    // A missing list gives an empty vector, which the callers catch by asserting the size before
    // they index into it.
    std::vector<QQuickItem*> listItems(const char* list) {
        std::vector<QQuickItem*> out;
        if (QQuickItem* root = ui.item(q(list))) collect(root, QStringLiteral("processItem"), out);
        return out;
    }
};

TEST_P(HomeUi, ActivitiesUnderTheGreetingWithTheIconBar) {
    const QImage image = ui.screenshot(shot("activities"));
    EXPECT_EQ(textOf(ui.item(QStringLiteral("textHome"))), q(texts().greeting));
    EXPECT_EQ(textOf(ui.item(QStringLiteral("titleActivities"))), q(texts().activities));
    for (const char* name :
         {"header", "textHome", "customerName", "panelActivities", "titleActivities", "noActivities", "iconBar"})
        expectSeen(name);
    expectHidden("btSync");
    for (const char* name :
         {"btActivities", "btSearch", "btExecute", "btDelete", "btModules", "btInstructions", "btMenu"}) {
        expectSeen(name);
        expectTarget(name);
    }
    // Being visible does not prove that anything was painted. A flat area has a single colour,
    // while drawn text or an icon on its background brings several.
    EXPECT_GE(colourCount(image, windowRect(*ui.item(QStringLiteral("textHome")))), 3);
    EXPECT_GE(colourCount(image, windowRect(*ui.item(QStringLiteral("btExecute")))), 3) << "the icon is drawn";
}

TEST_P(HomeUi, ModulesShowTheSessionsTiles) {
    tapAndSettle("btModules");
    ui.screenshot(shot("modules"));
    for (const char* name : {"panelModules", "titleModules", "btCloseModules", "tolmoConstruction", "tolmoInstruction",
                             "tolmoAlerts", "titleTolmoConstruction", "textTolmoAlerts"})
        expectSeen(name);
    for (const char* name : {"tolmoScan", "tolmoAr", "noModules", "panelActivities"}) expectHidden(name);
    EXPECT_EQ(textOf(ui.item(QStringLiteral("titleTolmoConstruction"))), QStringLiteral("TOLMO process"));
    expectTarget("tolmoAlerts");
    expectTarget("btCloseModules");

    // The tile opens another app through the launcher, which here records the call, so a short
    // wait is enough and the modules panel is still there to be closed below.
    tapAndSettle("tolmoAlerts", 0.1);
    // Exactly one launch for one tap; it is an assertion because the next line reads the first
    // entry.
    ASSERT_EQ(ui.launcher().launches().size(), 1u);
    EXPECT_TRUE(ui.launcher().launches()[0].target.starts_with("tolmoalerts://mylink?language="));
    tapAndSettle("btCloseModules");
    expectSeen("panelActivities");
}

TEST_P(HomeUi, SettingsMenuAndTheInstructionsFromIt) {
    tapAndSettle("btMenu");
    ui.screenshot(shot("menu"));
    EXPECT_EQ(textOf(ui.item(QStringLiteral("titleMenu"))), q(texts().menu));
    for (const char* name :
         {"panelMenu", "titleMenu", "btMenuLanguage", "btMenuQr", "btMenuInfo", "btMenuExit", "btCloseMenu"}) {
        expectSeen(name);
        expectTarget(name);
    }

    // The instructions icon while the menu is open only closes the menu.
    tapAndSettle("btInstructions");
    expectHidden("panelMenu");
    expectHidden("panelInstructions");
    // The second tap finds the menu closed, so this time the panel opens.
    tapAndSettle("btInstructions");
    ui.screenshot(shot("instructions"));
    EXPECT_EQ(textOf(ui.item(QStringLiteral("titleInstruction"))), q(texts().instructions));
    for (const char* name : {"panelInstructions", "titleInstruction", "instructionAlerts", "instructionSearch",
                             "titleInstructionExecute", "btCloseInstructions"})
        expectSeen(name);
    expectTarget("btCloseInstructions");
    // The entries take the room the window gives clear of the icon bar; one cut at the foot of
    // their scrolling area is announced by the cue.
    QQuickItem* bar = ui.item(QStringLiteral("iconBar"));
    QQuickItem* foot = ui.item(QStringLiteral("instructionCheck"));
    QQuickItem* cueArea = ui.item(QStringLiteral("instructionsCue"));
    ASSERT_TRUE(bar && foot && cueArea);
    EXPECT_LE(windowRect(*foot).bottom(), windowRect(*bar).top()) << "the card covers the icon bar";
    auto* entries = cueArea->property("flick").value<QQuickItem*>();
    // Looks only among this cue area's own children, so a cue of the same name elsewhere in the
    // window cannot be taken for it.
    QQuickItem* cue = nullptr;
    for (QQuickItem* child : cueArea->childItems())
        if (child->objectName() == QStringLiteral("moreBelow")) cue = child;
    QQuickItem* last = ui.item(QStringLiteral("instructionConfig"));
    ASSERT_TRUE(entries && cue && last);
    // Whether the last entry fits depends on the text and the room, so the test works it out
    // instead of fixing an answer. If the entry ends at 1100 and the scrolling area at 1000, the
    // cue must show; if the entry ends at 950, it must not.
    const bool cut = windowRect(*last).bottom() > windowRect(*entries).bottom();
    EXPECT_EQ(seenInWindow(*cue, ui.window()), cut) << "the last entry is cut: " << cut;

    // Ticked ("NO" stored); a tap unticks it.
    ASSERT_NE(ui.item(QStringLiteral("checkInstructionOn")), nullptr);
    QQuickItem* check = ui.item(QStringLiteral("instructionCheck"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*check).center());
    ui.run(0.1);
    // The tap is stored straight away, without closing the panel; the tick's item is then found
    // under its "off" name.
    EXPECT_EQ(readRecordFile<Instruction>(ui.files(), instructionPath())->option, "YES");
    EXPECT_NE(ui.item(QStringLiteral("checkInstructionOff")), nullptr);

    tapAndSettle("btCloseInstructions");
    expectHidden("panelInstructions");
    expectSeen("panelActivities");
}

TEST_P(HomeUi, ExecuteListWithBothKindsAndItsFilters) {
    tapAndSettle("btExecute");
    ui.screenshot(shot("execute"));
    EXPECT_EQ(textOf(ui.item(QStringLiteral("titleProcessesToExecute"))), q(texts().execute));
    for (const char* name :
         {"panelExecute", "filterExecute", "btMaintenanceExecute", "btInspectionExecute", "btCloseExecute"}) {
        expectSeen(name);
        expectTarget(name);
    }
    expectHidden("noProcessesToExecute");
    auto items = listItems("listExecute");
    ASSERT_EQ(items.size(), 2u);
    // Listing order: "15.kro" before "5.kro".
    const char* kinds[] = {"iconInspection", "iconMaintenance"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(seenInWindow(*items[i], ui.window())) << i;
        expectTarget(items[i], "process item");
        std::vector<QQuickItem*> icon;
        collect(items[i], q(kinds[i]), icon);
        ASSERT_FALSE(icon.empty());
        // `collect` also returns hidden items, so finding the icon is not enough; it has to be the
        // visible one.
        EXPECT_TRUE(icon[0]->isVisible()) << kinds[i];
    }

    tapAndSettle("btMaintenanceExecute", 0.1);
    items = listItems("listExecute");
    // The filter hides cards but does not remove them: the list still has both, and the indexes
    // keep their meaning.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->isVisible()) << "the inspection process stays shown";
    EXPECT_TRUE(seenInWindow(*items[1], ui.window()));
}

// A filter that keeps nothing says so above the cards that stay (a process of another type stays
// under both filters), never over them.
// After each tap on the icon bar exactly one tab is marked: the tapped one, the settings menu while
// it is open over a panel; the instructions' tap while the menu is open only closes the menu.
TEST_P(HomeUi, OneTabIsMarkedAfterEachTap) {
    const char* buttons[] = {"btActivities", "btSearch",       "btExecute", "btDelete",
                             "btModules",    "btInstructions", "btMenu"};
    // Pairs of the tapped button and the one marked afterwards. The order matters, as each tap
    // starts from the state the last one left: the menu opens over the activities, the first
    // instructions tap closes it and leaves the activities marked, and the second opens the
    // instructions.
    const std::pair<const char*, const char*> taps[] = {
        {"btSearch", "btSearch"},           {"btExecute", "btExecute"},          {"btDelete", "btDelete"},
        {"btModules", "btModules"},         {"btActivities", "btActivities"},    {"btMenu", "btMenu"},
        {"btInstructions", "btActivities"}, {"btInstructions", "btInstructions"}};
    int n = 0;
    for (const auto& [tap, marked] : taps) {
        SCOPED_TRACE(tap);
        tapAndSettle(tap);
        // The running number keeps the two instructions taps apart, as steps 7 and 8; without it
        // the second picture would have the name of the first.
        ui.screenshot(QStringLiteral("home-tab-%1-%2-%3").arg(++n).arg(q(tap), q(GetParam())));
        for (const char* b : buttons) {
            QQuickItem* item = ui.item(q(b));
            ASSERT_NE(item, nullptr) << b;
            // Checking every button against the expected one proves both halves: the right tab is
            // marked and no other is.
            EXPECT_EQ(item->property("current").toBool(), std::string(b) == marked) << b;
        }
    }
}

// The usage information opens by itself a moment after the home screen: until it does, the icon
// bar shows as not ready and takes no tap (its panel would be covered by it); then a tap acts.
TEST(HomeEarlyTapUi, TheIconBarIsReadyOnceTheUsageInformationOpened) {
    // No instruction record is written here, so the usage information is due to open.
    UiHarness ui;
    Config& c = ui.app().ensureConfig();
    c.language = "pt-BR";
    c.user_name = "Ana Souza";
    ui.app().loadScreen("Home");
    ui.run(0.2);
    QQuickItem* bt = ui.item(QStringLiteral("btSearch"));
    ASSERT_NE(bt, nullptr);
    EXPECT_FALSE(bt->isEnabled());
    ui.screenshot(QStringLiteral("home-icon-bar-not-ready"));
    ui.run(1.0);
    EXPECT_TRUE(bt->isEnabled());
    // The panel that opened by itself is closed first, and only then is the search icon tapped.
    ui.tap(QStringLiteral("btCloseInstructions"));
    ui.run(0.6);
    ui.tap(QStringLiteral("btSearch"));
    ui.run(1.0);
    EXPECT_TRUE(ui.item(QStringLiteral("titleSearch"))->isVisible());
    EXPECT_TRUE(bt->property("current").toBool());
}

TEST(HomeListUi, TheNoResultsTextNeverCoversACard) {
    UiHarness ui;
    Config& c = ui.app().ensureConfig();
    c.language = "pt-BR";
    c.user_name = "Ana Souza";
    writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
    writeSavedProcess(ui.files(), saved(5, 1, "Bomba P-5"));
    // Type 3 is neither maintenance nor inspection. Under the inspection filter process 5
    // disappears and this one stays, so the text and a card are on screen together.
    writeSavedProcess(ui.files(), saved(25, 3, "Painel Q-1"));
    ui.app().loadScreen("Home");
    ui.run(1.0);
    ui.tap(QStringLiteral("btExecute"));
    ui.run(0.9);
    ui.tap(QStringLiteral("btInspectionExecute"));
    ui.run(0.2);
    ui.screenshot(QStringLiteral("home-execute-inspection-empty"));
    QQuickItem* none = ui.item(QStringLiteral("noProcessesToExecute"));
    ASSERT_NE(none, nullptr);
    ASSERT_TRUE(seenInWindow(*none, ui.window()));
    EXPECT_EQ(textOf(none), QStringLiteral("Nenhum resultado encontrado"));
    std::vector<QQuickItem*> items;
    collect(ui.item(QStringLiteral("listExecute")), QStringLiteral("processItem"), items);
    int shown = 0;
    for (QQuickItem* item : items) {
        // A card that was filtered out may still have a rectangle where the text is drawn, so only
        // visible ones are compared.
        if (!item->isVisible()) continue;
        ++shown;
        EXPECT_FALSE(windowRect(*item).intersects(windowRect(*none))) << "the text is drawn over a card";
    }
    // Process 25 alone remains. Without this count the loop above would pass even if no card were
    // shown.
    EXPECT_EQ(shown, 1);
}

TEST_P(HomeUi, DeleteConfirmationThenTheProcessGoesWithItsMediaOnly) {
    tapAndSettle("btDelete");
    auto items = listItems("listDelete");
    ASSERT_EQ(items.size(), 2u);
    // The second card is process 5, as "15.kro" is listed before "5.kro"; the name in the
    // confirmation text proves the right one was hit.
    QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*items[1]).center());
    ui.run(0.5);
    ui.screenshot(shot("delete-confirm"));
    EXPECT_EQ(textOf(ui.item(QStringLiteral("titleDeleteModal"))), q(texts().deleteTitle));
    EXPECT_TRUE(textOf(ui.item(QStringLiteral("textDeleteModal"))).contains(QStringLiteral("Bomba P-5")));
    for (const char* name : {"panelDeleteModal", "titleDeleteModal", "textDeleteModal", "btDeleteYes", "btDeleteNo"})
        expectSeen(name);
    expectTarget("btDeleteYes");
    expectTarget("btDeleteNo");

    tapAndSettle("btDeleteYes");
    // The record and the picture of process 5 are gone, while those of process 15 stay.
    EXPECT_FALSE(ui.files().get("/process/5.kro").has_value());
    EXPECT_FALSE(ui.files().get("/process/5-12.jpg").has_value());
    EXPECT_TRUE(ui.files().get("/process/15.kro").has_value());
    EXPECT_TRUE(ui.files().get("/process/15-2.jpg").has_value());
    expectHidden("panelDeleteModal");
    expectSeen("panelActivities");
}

TEST_P(HomeUi, DetailsOfASavedProcessThenItsDownloadPanel) {
    // An execute item opens the details of its saved copy (the window's device is offline).
    tapAndSettle("btExecute");
    auto items = listItems("listExecute");
    ASSERT_EQ(items.size(), 2u);
    HomeSearch* search = ui.app().screen()->controller<HomeSearch>();
    ASSERT_NE(search, nullptr);
    // Calls the controller directly for process 5 instead of tapping its card, so the test does
    // not depend on where the card lies.
    search->btProcess(5, false);
    ui.run(1.0);
    ui.screenshot(shot("details"));
    for (const char* name : {"panelResume", "textIdProcess", "textPlaneName", "textStatus", "btExecuteResume"})
        expectSeen(name);
    expectTarget("btExecuteResume");
    expectHidden("btDownloadResume");
    EXPECT_EQ(textOf(ui.item(QStringLiteral("textPlaneName"))), QStringLiteral("Bomba P-5"));

    // The download panel over the details, its bar at the current transfer's fraction.
    Node* downloading = ui.app().screen()->find("panelDownload");
    ASSERT_NE(downloading, nullptr);
    // No transfer runs: the panel's node is switched on and its progress set by hand, and the run
    // below lets the window's items follow the nodes.
    downloading->active = true;
    ui.app().screen()->find("progressDownload")->value = 0.4;
    ui.run(0.2);
    ui.screenshot(shot("download"));
    for (const char* name : {"panelDownload", "titleDownloadProcess", "progressDownload"}) expectSeen(name);
    EXPECT_DOUBLE_EQ(ui.item(QStringLiteral("progressDownload"))->property("value").toDouble(), 0.4);
}

TEST_P(HomeUi, SessionQrCodeFromTheSettingsMenu) {
    // Set before the panel is opened, so the code has a session to encode.
    ui.app().config()->session_id = "6f1c2a9e-3b7d-4c1e-9a55-0d2f6e8b7c41";
    tapAndSettle("btMenu");
    // The entry's tap as its button hands it on: the harness's synthetic click does not reach
    // this entry of the menu (the menu's own test taps the usage information entry).
    Node* entry = ui.app().screen()->find("btMenuQr");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->click());
    ui.run(0.5);
    const QImage image = ui.screenshot(shot("session-qr"));
    for (const char* name : {"panelQrEncode", "titleQrCode", "textQrCode", "imageQrCode", "btCloseQrEncode"})
        expectSeen(name);
    expectTarget("btCloseQrEncode");
    QQuickItem* code = ui.item(QStringLiteral("imageQrCode"));
    ASSERT_NE(code, nullptr);
    // The code should take up most of the window's width, and equal sides keep its modules square.
    EXPECT_GT(code->width(), 600);
    EXPECT_DOUBLE_EQ(code->width(), code->height());
    tapAndSettle("btCloseQrEncode", 0.5);
    expectHidden("panelQrEncode");
}

TEST_P(HomeUi, ExpiredSessionPanel) {
    // Raises the panel through the platform client itself, so no request has to fail first.
    ui.app().platform().showSessionExpired();
    ui.run(0.5);
    ui.screenshot(shot("session"));
    for (const char* name : {"panelSession", "titleSession", "textSession", "btSessionLogin", "btCloseSession"})
        expectSeen(name);
    expectTarget("btSessionLogin");
    tapAndSettle("btCloseSession", 0.5);
    expectHidden("panelSession");
}

// Test names may hold only letters, digits and underscores, so "pt-BR" cannot serve as one. Names
// must also be unique: a third language needs its own branch here, or it would be called "English"
// as well.
INSTANTIATE_TEST_SUITE_P(Languages, HomeUi, ::testing::Values("pt-BR", "en"), [](const auto& info) {
    return std::string(info.param) == "pt-BR" ? std::string("Portuguese") : std::string("English");
});

}  // namespace
}  // namespace tolmo::test
