// The home screen's start: its labels in three languages, the greeting, the module tiles, the
// usage instructions, the activities panel with the return transition, and the call poll.
#include <gtest/gtest.h>

#include <set>

#include "core/home/module_tiles.h"
#include "core/texts/home_texts.h"
#include "core/ui/panels.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

// Every label key of the home screen, as the screen's texts are listed.
const char* const kLabelKeys[] = {"titleHome",
                                  "textHome",
                                  "titleActivities",
                                  "noActivities",
                                  "titleModules",
                                  "titleTolmoLogin",
                                  "textTolmoLogin",
                                  "titleTolmoAlerts",
                                  "textTolmoAlerts",
                                  "titleTolmoAr",
                                  "textTolmoAr",
                                  "titleTolmoAssistance",
                                  "textTolmoAssistance",
                                  "titleTolmoCatalog",
                                  "textTolmoCatalog",
                                  "titleTolmoConstruction",
                                  "textTolmoConstruction",
                                  "titleTolmoDocuments",
                                  "textTolmoDocuments",
                                  "titleTolmoInstruction",
                                  "textTolmoInstruction",
                                  "titleTolmoAssembly",
                                  "textTolmoAssembly",
                                  "titleTolmoScan",
                                  "textTolmoScan",
                                  "titleTolmoTraining",
                                  "textTolmoTraining",
                                  "titleInstruction",
                                  "textInstruction",
                                  "titleInstructionConfig",
                                  "textInstructionConfig",
                                  "titleInstructionAlerts",
                                  "textInstructionAlert",
                                  "titleInstructionSearch",
                                  "textInstructionSearch",
                                  "titleInstructionExecute",
                                  "textInstructionExecute",
                                  "titleInstructionDelete",
                                  "textInstructionDelete",
                                  "titleInstructionModules",
                                  "textInstructionModules",
                                  "textInstructionCheck",
                                  "titleMenu",
                                  "textMenu",
                                  "titleMenuLanguage",
                                  "textMenuLanguage",
                                  "titleMenuLocal",
                                  "textMenuLocal",
                                  "titleMenuQr",
                                  "textMenuQr",
                                  "titleMenuInfo",
                                  "textMenuInfo",
                                  "titleMenuExit",
                                  "textMenuExit",
                                  "titleQrCode",
                                  "textQrCode",
                                  "titleSearch",
                                  "titleQrCodeSearch",
                                  "textQrCodeSearch",
                                  "titlePlaneCodeSearch",
                                  "textPlaneCodeSearch",
                                  "titleNamePlaneSearch",
                                  "textNamePlaneSearch",
                                  "titleNameEquipSearch",
                                  "textNameEquipSearch",
                                  "titleGeoSearch",
                                  "textGeoSearch",
                                  "titleVisionSearch",
                                  "textVisionSearch",
                                  "textNoProcesses",
                                  "idProcessResume",
                                  "idProcessTolmoInternalResume",
                                  "planeNameResume",
                                  "revisionResume",
                                  "equipamentNameResume",
                                  "dateCreatedResume",
                                  "dateUpdateResume",
                                  "durationResume",
                                  "statusResume",
                                  "btDownloadResume",
                                  "btExecuteResume",
                                  "textOverButtonsResume",
                                  "titleDownloadProcess",
                                  "btCancelDownload",
                                  "titleSearchCode",
                                  "option1TextSearchCode",
                                  "option2TextSearchCode",
                                  "errorEmptySearchCode",
                                  "errorIntSearchCode",
                                  "errorEmptySearchName",
                                  "titleEquipResult",
                                  "nameEquipResult",
                                  "imageEquipResult",
                                  "btEquipSearch",
                                  "titleProcessesToExecute",
                                  "option1ProcessesToExecute",
                                  "option2ProcessesToExecute",
                                  "noProcessesToExecute",
                                  "titleProcessesToDelete",
                                  "option1ProcessesToDelete",
                                  "option2ProcessesToDelete",
                                  "noProcessesToDelete",
                                  "titleSync",
                                  "textSyncError"};

// Both checks together prove the two lists equal. If every name in kLabelKeys occurs once in the
// catalogue and the totals match, no extra key can be left over. This relies on kLabelKeys naming
// no key twice, so a new label needs one line in each list. A multiset is used because a plain set
// would swallow a duplicate key.
TEST(HomeLabels, EveryKeyOnceWithThreeTexts) {
    std::multiset<std::string> keys;
    for (const auto& l : home_texts::kLabels) {
        keys.insert(l.key);
        // The test on t comes before the read of *t, so a null text is reported as a failure with
        // its key instead of crashing the run. An empty string fails the same way.
        for (const char* t : {l.text.pt, l.text.es, l.text.en}) EXPECT_TRUE(t && *t) << l.key;
    }
    EXPECT_EQ(keys.size(), std::size(kLabelKeys));
    for (const char* key : kLabelKeys) EXPECT_EQ(keys.count(key), 1u) << key;
}

// One session language with a sample of the screen's elements. The element names are also label
// keys, so a pair ties a catalogue entry to the node that displays it.
struct LabelCase {
    const char* language;
    std::vector<std::pair<const char*, const char*>> texts;  // element, text
};

// Language codes have to match in full. The last case gives "pt", which is not "pt-BR", and
// expects the English "Hello, Ana" rather than "Olá, Ana", so an unlisted code falls back to
// English.
TEST(HomeLabels, ShownInTheSessionsLanguage) {
    const LabelCase cases[] = {
        {"pt-BR",
         {{"titleHome", "TOLMO assistance"},
          {"textHome", "Olá, Ana"},
          {"titleTolmoAssistance", "TOLMO construction"},
          {"titleActivities", "Atividades programadas"},
          {"titleMenuExit", "Sair"},
          {"option1ProcessesToExecute", "Mostrar apenas de manutenção"},
          {"titleSync", "Os processos estão sendo sincronizados"}}},
        {"es-419",
         {{"titleHome", "TOLMO construction"},
          {"textHome", "Hola, Ana"},
          {"titleTolmoAssistance", "TOLMO assistance"},
          {"noProcessesToDelete", "Ningún resultado encontrado"},
          {"titleMenu", "Ajustes"}}},
        {"en",
         {{"titleHome", "TOLMO construction"},
          {"textHome", "Hello, Ana"},
          {"titleMenuExit", "Go out"},
          {"titleTolmoConstruction", "TOLMO process"},
          {"textInstructionCheck", "Do not display this screen again when restarting TOLMO login."}}},
        {"pt", {{"titleHome", "TOLMO construction"}, {"textHome", "Hello, Ana"}}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.language);
        HomeRig r;
        // The language goes into the session before start(), because the labels are compared
        // straight after it and nothing sets them again later in the loop.
        r.config().language = c.language;
        r.start();
        for (const auto& [element, text] : c.texts) EXPECT_EQ(r.node(element).text, text) << element;
        EXPECT_TRUE(r.node("textHome").active) << "the greeting shows";
    }
}

// Walks the whole catalogue in the rig's default language and asks just for a text that is not
// empty. Exact wording is left to the sampled cases of the language test.
TEST(HomeLabels, EveryLabelWithAnElementOnTheScreenIsSet) {
    HomeRig r;
    r.start();
    for (const auto& l : home_texts::kLabels) {
        // find() is used here because a key without an element gives null, which the next line
        // skips.
        Node* n = r.screen().find(l.key);
        if (!n) continue;  // the catalogue's panels bring their own elements
        EXPECT_FALSE(n->text.empty()) << l.key;
    }
    // The label is the user's name, three spaces and the session's module list. No modules are set
    // here, so the text ends with the spaces.
    EXPECT_EQ(r.node("debugLabel").text, "Ana   ");
}

// A module list as the session delivers it, and the tiles it should light. The tiles are a set, so
// the order of the numbers in the list plays no part in the comparison.
struct TileCase {
    const char* modules;  // null: absent
    std::set<std::string> tiles;
};

// The list is split at commas and blanks around a number are accepted, as in "3, 4 ,8". One
// malformed entry empties the whole result: "2,x", "2,,6" and "2.5" show nothing, although 2 has a
// tile of its own. Well-formed numbers without a tile, such as 5, 13 or -2, simply show none.
TEST(ModuleTiles, ShowTheModulesOfTheSession) {
    const TileCase cases[] = {
        {"10", {"tolmoConstruction"}},
        {"5", {}},
        {"2,6,10,12", {"tolmoInstruction", "tolmoAlerts", "tolmoConstruction", "tolmoTraining"}},
        {"3, 4 ,8,9,11,7",
         {"tolmoAssistance", "tolmoAr", "tolmoAssembly", "tolmoCatalog", "tolmoScan", "tolmoDocuments"}},
        {"1,13,-2,0", {}},
        {"2,x", {}},
        {"2,,6", {}},
        {"2.5", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.modules ? c.modules : "(absent)");
        HomeRig r;
        // For the absent case the config is left untouched, which keeps it distinct from the case
        // that sets an empty string. Both must end with no tiles.
        if (c.modules) r.config().modules = c.modules;
        r.start();
        // The shown tiles are gathered from the full tile table, not from the expected set, so a
        // tile that lights up by mistake fails the comparison too.
        std::set<std::string> shown;
        for (const ModuleTile& t : kModuleTiles)
            if (r.node(t.tile).active) shown.insert(t.tile);
        EXPECT_EQ(shown, c.tiles);
        // The notice for an empty screen is the exact opposite of the tiles: it is active when no
        // tile is, including after a malformed list.
        EXPECT_EQ(r.node("noModules").active, c.tiles.empty());
        // The debug label carries the list unparsed, so "2,x" reads "Ana   2,x" even though it
        // yields no tiles.
        EXPECT_EQ(r.node("debugLabel").text, std::string("Ana   ") + (c.modules ? c.modules : ""));
    }
}

struct InstructionCase {
    const char* name;
    const char* stored;  // null: no file
    bool opens;
};

// Exactly "NO" keeps the panel closed. A missing file, "YES" and the unexpected "yes" all open it,
// so unknown content counts as consent to show the instructions.
TEST(Instructions, OpenOneSecondAfterTheStartUnlessTheUserSaidNo) {
    const InstructionCase cases[] = {
        {"no file", nullptr, true}, {"YES", "YES", true}, {"NO", "NO", false}, {"other", "yes", false}};
    for (const InstructionCase& c : cases) {
        SCOPED_TRACE(c.name);
        HomeRig r;
        // The record has to exist before start(), since the check box is already expected to
        // reflect it right afterwards.
        if (c.stored) writeRecordFile(r.files, instructionPath(), Instruction{c.stored});
        r.start();
        // The boxes' own active flags are read because the panel around them is not showing yet.
        // The two are opposites: the "Off" box is active while the instructions still open by
        // themselves, the "On" box once they don't.
        EXPECT_EQ(r.node("checkInstructionOff").active, c.opens);
        EXPECT_EQ(r.node("checkInstructionOn").active, !c.opens);
        // 0.95 s and then 0.1 s more put one check on either side of the one-second delay.
        r.run(0.95);
        EXPECT_FALSE(r.shown("panelInstructions"));
        r.run(0.1);
        EXPECT_EQ(r.shown("panelInstructions"), c.opens);
        // Five further seconds show that the "NO" case doesn't open late and that an open panel
        // stays until someone closes it.
        r.run(5.0);
        EXPECT_EQ(r.shown("panelInstructions"), c.opens);
    }
}

// Follows the choice through the tap, the stored record, a reload of the screen and the way back.
// Tapping the "Off" box stores "NO" and swaps in the "On" box; tapping that one stores "YES" and
// swaps back.
TEST(Instructions, TheCheckBoxStoresTheChoiceAndTheNextStartFollowsIt) {
    HomeRig r;
    r.start();
    r.run(1.1);
    ASSERT_TRUE(r.shown("panelInstructions"));
    EXPECT_TRUE(r.tap("checkInstructionOff"));
    // No frame runs between the tap and this read, so the record must be written during the tap
    // itself. The result is dereferenced directly, which needs the file to exist by now.
    EXPECT_EQ(readRecordFile<Instruction>(r.files, instructionPath())->option, "NO");
    EXPECT_TRUE(r.shown("checkInstructionOn"));
    EXPECT_FALSE(r.shown("checkInstructionOff"));
    EXPECT_TRUE(r.tap("btCloseInstructions"));
    r.run(0.4);
    EXPECT_FALSE(r.shown("panelInstructions"));

    // Leaving for another screen and returning makes the home screen start afresh, so the choice
    // can come just from the stored record. The 2 s that follow are twice the opening delay.
    r.app->loadScreen("Process");
    r.run(0.1);
    r.app->loadScreen("Home");
    r.run(2.0);
    EXPECT_FALSE(r.shown("panelInstructions"));
    EXPECT_TRUE(r.node("checkInstructionOn").active);

    // From the settings menu's usage information, then ticked off again.
    r.buttons->btIco("menu");
    r.run(0.6);
    EXPECT_TRUE(r.tap("btMenuInfo"));
    EXPECT_EQ(r.node("panelMenu").animator.clip(), kCloseClip);
    // The instructions wait for the menu to go: still hidden 0.45 s after the tap and shown at
    // 0.55 s, so the delay is about half a second. The stored "NO" doesn't block this way in, as
    // it governs the automatic opening alone.
    r.run(0.45);
    EXPECT_FALSE(r.shown("panelInstructions"));
    r.run(0.1);
    EXPECT_TRUE(r.shown("panelInstructions"));
    EXPECT_FALSE(r.shown("panelMenu"));
    EXPECT_TRUE(r.tap("checkInstructionOn"));
    EXPECT_EQ(readRecordFile<Instruction>(r.files, instructionPath())->option, "YES");
    EXPECT_TRUE(r.shown("checkInstructionOff"));

    // No time is run before the check, so CloseAll2 must hide the panel at once. closePanels
    // differs in both respects: it takes 0.3 s and leaves the instructions open.
    r.buttons->CloseAll2();
    EXPECT_FALSE(r.shown("panelInstructions"));
}

// Three starts in one rig: a plain one, one coming from the process screen and a plain one again.
// The last shows that the return transition is used up by a single start.
TEST(Activities, OpenAfterTheHomePanelOrAfterTheCoverFromTheProcessScreen) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.start();
    EXPECT_TRUE(r.shown("panelHome"));
    EXPECT_EQ(r.node("homeAnimation").animator.clip(), kOpenClip);
    EXPECT_FALSE(r.shown("screenCover"));
    // The checks at 0.25 s and 0.35 s bracket the home panel's opening, after which the activities
    // may appear.
    r.run(0.25);
    EXPECT_FALSE(r.shown("panelActivities"));
    r.run(0.1);
    EXPECT_TRUE(r.shown("panelActivities"));

    // Back from the process screen: the cover's closing instead of the home panel's opening.
    r.app->loadScreen("Process");
    r.run(0.1);
    // The origin must be set before the home screen loads, since the start picks its transition
    // from it. That start also clears it, as checked below; if it stayed set, the third start
    // would play the cover again.
    r.config().fromPage = "process";
    r.app->loadScreen("Home");
    r.run(1.0 / 60);
    EXPECT_TRUE(r.shown("panelHome"));
    EXPECT_FALSE(r.node("homeAnimation").active);
    EXPECT_TRUE(r.shown("screenCover"));
    EXPECT_EQ(r.node("screenCover").animator.clip(), kCloseClip);
    EXPECT_EQ(r.config().fromPage, "");
    // With the single frame already run, these checks fall at about 0.37 s and 0.47 s. The cover
    // goes and the activities come between the two, later than the 0.3 s of a plain start.
    r.run(0.35);
    EXPECT_TRUE(r.shown("screenCover"));
    EXPECT_FALSE(r.shown("panelActivities"));
    r.run(0.1);
    EXPECT_FALSE(r.shown("screenCover"));
    EXPECT_TRUE(r.shown("panelActivities"));

    // The next start plays the usual opening again.
    r.app->loadScreen("Process");
    r.run(0.1);
    r.app->loadScreen("Home");
    r.run(1.0 / 60);
    EXPECT_TRUE(r.node("homeAnimation").active);
    EXPECT_FALSE(r.shown("screenCover"));
}

// Holding the replies back lets the test decide when a poll is answered. The first one stays open
// from its sending until 6.5 s, so the turns at 4 s and 6 s pass unused. The device goes offline
// at 3 s and stays so, which means the polls at 8 s and 10 s are sent offline.
TEST(CallPoll, EveryTwoSecondsAlsoOfflineAndNeverTwoAtOnce) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.http.hold(true);
    std::vector<double> sent;
    // The handler notes the clock as a request goes out, not when its held reply is released. The
    // timing check further down depends on that.
    r.http.setHandler([&](const HttpRequest&) {
        sent.push_back(r.f.clock.now().count());
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    });
    r.start();
    r.run(3.0);
    r.reach.setOnline(false);
    r.run(3.5);
    ASSERT_EQ(r.http.requests().size(), 1u) << "a poll unanswered holds the next ones back";
    EXPECT_EQ(r.node("callPoll").value, 1);

    const HttpRequest& poll = r.http.requests()[0];
    EXPECT_EQ(poll.method, "GET");
    // The role list goes out with its double quotes as they are, not percent-encoded.
    EXPECT_EQ(poll.url,
              std::string(kHomeBase) + "/remote_assistant/users/7/calling?role=\"requester\",\"specialist\",\"guest\"");
    // Vectors compare element by element, so the order of the headers counts and an additional
    // header would fail.
    const std::vector<std::pair<std::string, std::string>> headers{
        {"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}, {"Authorization", kHomeToken}};
    EXPECT_EQ(poll.headers, headers);
    EXPECT_EQ(poll.lane, HttpLane::Poll) << "its own share of connections";
    EXPECT_GT(poll.stallTimeoutMs, 0);

    // Failures show nothing; each answer lets the next go at its time on the 2-second grid.
    r.http.releaseNextWith(FakeHttp::refused());
    // 6.5 s plus 1.6 s is 8.1 s, just past the next turn at 8 s. A timer restarted by the reply
    // would not fire before 8.5 s and would leave the count at 1.
    r.run(1.6);
    ASSERT_EQ(r.http.requests().size(), 2u);
    // Even a reply that reports an invalid session stays silent in the poll. The checks below find
    // neither the message nor the session panel.
    r.http.releaseNextWith(FakeHttp::ok(R"({"result":{"type":"E","description":"Invalid Session"}})"));
    r.run(2.0);
    ASSERT_EQ(r.http.requests().size(), 3u);
    // Starts at the second poll: index 1 is due at 2.0 * 4 = 8 s and index 2 at 10 s. The
    // tolerance is slightly more than one frame at 60 Hz, about 0.0167 s, so lateness that grew
    // from poll to poll would show.
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_NEAR(sent[i], 2.0 * (i + 3), 0.018) << "late frames add up";
    EXPECT_FALSE(r.shown("panelModal"));
    EXPECT_FALSE(r.shown("panelSession"));
    // The third poll is still held when the screen changes. Five seconds would cover two more
    // turns, so an unchanged count of 3 shows that the timer stopped with the screen.
    r.app->loadScreen("Process");
    r.run(5.0);
    EXPECT_EQ(r.http.requests().size(), 3u);
    EXPECT_EQ(r.http.abandonedCount(), 1) << "the poll still waiting goes with the screen";
}

}  // namespace
}  // namespace tolmo::test
