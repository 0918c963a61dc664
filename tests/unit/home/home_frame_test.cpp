// The home frame and its icon bar: one panel at a time and one current tab, the close-all action
// and what it leaves alone, the reachability flag, the modal message and the session panel.
#include <gtest/gtest.h>

#include <map>

#include "core/api/platform_client.h"
#include "core/ui/panels.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

using Panels = std::vector<std::string>;

// Takes a copy of the clip name of each home panel. Comparing a copy from before a tap with one
// from after it tells whether the tap switched some panel to another clip.
std::map<std::string, std::string> clips(HomeRig& r) {
    std::map<std::string, std::string> out;
    for (const std::string& p : kHomePanels) out[p] = r.node(p).animator.clip();
    return out;
}

// One tap on the icon bar with the state it starts from and the state it must end in. The shown
// panels are a vector, so they must be listed in the order shownPanels() returns them.
struct IconCase {
    const char* name;
    std::vector<std::string> before;  // buttons tapped first, each left to settle
    std::string tap;
    Panels shownAfter;
    bool untouched;   // no panel's clip was started by the tap
    std::string tab;  // the icon bar's current tab after it
};
// GoogleTest finds this overload through the type's namespace and prints the case's name when a
// test fails. Without it the parameter would appear as a dump of bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class IconBar : public ::testing::TestWithParam<IconCase> {};

// Each case starts settled with the activities open, plays its earlier taps, then makes the tap
// under test. One second is ample for a panel's closing and for the next to show, which takes
// about half a second.
TEST_P(IconBar, OpensOnePanelAtATime) {
    const IconCase& c = GetParam();
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    for (const std::string& b : c.before) {
        r.buttons->btIco(b);
        r.run(1.0);
    }
    // Taken after the earlier taps have settled, since their own animations would otherwise be
    // counted against the tap under test.
    const auto clipsBefore = clips(r);
    r.buttons->btIco(c.tap);
    r.run(1.0);
    EXPECT_EQ(r.shownPanels(), c.shownAfter);
    EXPECT_EQ(r.buttons->currentTab(), c.tab);
    EXPECT_EQ(r.node("iconBar").text, c.tab);
    // A false flag checks nothing about the clips; it doesn't claim that an animation ran.
    if (c.untouched) {
        EXPECT_EQ(clips(r), clipsBefore) << "the tap started an animation";
    }
}

// Instructions and menu lie over a main panel, so two panels may be listed, and the overlay holds
// the tab: after "execute" under open instructions the tab stays "instructions". With the menu
// open, a tap on "instructions" is spent on closing the menu. The last argument builds the test
// names, which GoogleTest wants unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Home, IconBar,
    ::testing::Values(IconCase{"ActivitiesAgain", {}, "activities", {"panelActivities"}, true, "activities"},
                      IconCase{"Modules", {}, "modules", {"panelModules"}, false, "modules"},
                      IconCase{"SearchWhileSearchShown", {"search"}, "search", {"panelSearch"}, true, "search"},
                      IconCase{"ExecuteWhileSearchShown", {"search"}, "execute", {"panelExecute"}, false, "execute"},
                      IconCase{"DeleteWhileExecuteShown", {"execute"}, "delete", {"panelDelete"}, false, "delete"},
                      IconCase{"InstructionsOverTheActivities",
                               {},
                               "instructions",
                               {"panelActivities", "panelInstructions"},
                               false,
                               "instructions"},
                      IconCase{"InstructionsWhileMenuOpenOnlyCloseTheMenu",
                               {"menu"},
                               "instructions",
                               {"panelActivities"},
                               false,
                               "activities"},
                      IconCase{"MenuOverTheActivities", {}, "menu", {"panelActivities", "panelMenu"}, false, "menu"},
                      IconCase{"MenuAgain", {"menu"}, "menu", {"panelActivities", "panelMenu"}, true, "menu"},
                      IconCase{"ExecuteLeavesTheInstructionsOpen",
                               {"instructions"},
                               "execute",
                               {"panelExecute", "panelInstructions"},
                               false,
                               "instructions"},
                      IconCase{"UnknownButton", {}, "settings", {"panelActivities"}, true, "activities"}),
    [](const auto& info) { return std::string(info.param.name); });

// One tab is current at a time: the tapped one at once, while the panel before it still closes;
// the settings menu while it is open over a panel, which is current again once the menu closes.
TEST(IconBar, OneTabIsCurrentTheTappedOneAtOnce) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    EXPECT_EQ(r.buttons->currentTab(), "activities");
    r.buttons->btIco("search");
    // 0.05 s lies well inside the 0.3 s closing, so the tab is seen to change before the old panel
    // has gone.
    r.run(0.05);
    EXPECT_TRUE(r.node("panelActivities").active) << "still closing";
    EXPECT_EQ(r.buttons->currentTab(), "search");
    r.run(1.0);
    r.buttons->btIco("menu");
    r.run(0.05);
    EXPECT_EQ(r.buttons->currentTab(), "menu");
    r.run(1.0);
    // The parentheses are needed: the preprocessor would take the comma inside the braces for a
    // separator between macro arguments.
    EXPECT_EQ(r.shownPanels(), (Panels{"panelSearch", "panelMenu"}));
    EXPECT_EQ(r.node("iconBar").text, "menu");
    // Takes the button's name, "menu", not the panel's "panelMenu". It closes the menu alone, so
    // the search panel beneath becomes current again.
    r.buttons->closePanels2("menu");
    r.run(1.0);
    EXPECT_EQ(r.buttons->currentTab(), "search");
    EXPECT_EQ(r.node("iconBar").text, "search");
}

TEST(IconBarTiming, ExecuteWhileSearchShownClosesItThenShowsTheListHalfASecondLater) {
    HomeRig r;
    r.keepInstructionsClosed();
    // Saved before the start so that the execute list has one row to show at the end.
    r.save(savedProcess(5, 1, "Bomba"));
    r.startSettled();
    r.buttons->btIco("search");
    r.run(1.0);
    ASSERT_TRUE(r.shown("panelSearch"));

    r.buttons->btIco("execute");
    EXPECT_EQ(r.node("panelSearch").animator.clip(), kCloseClip);
    // The checks fall at 0.25, 0.35, 0.45 and 0.55 s after the tap. The old panel goes between the
    // first two and the new one comes between the last two, which leaves a gap with neither on
    // screen.
    r.run(0.25);
    EXPECT_TRUE(r.shown("panelSearch")) << "hidden before its closing ends";
    r.run(0.1);
    EXPECT_FALSE(r.shown("panelSearch"));
    r.run(0.1);
    EXPECT_FALSE(r.shown("panelExecute")) << "shown before half a second";
    r.run(0.1);
    EXPECT_TRUE(r.shown("panelExecute"));
    EXPECT_EQ(r.items("listExecute").size(), 1u);
}

// The items are looked up when the wait ends, not when it starts, so those added at 0.1 s go as
// well. Tags decide what is destroyed: the panel is hidden but keeps its untagged children.
TEST(CloseAll, DestroysItemsAddedDuringItsWaitAndLeavesTheOverlaysAlone) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    Screen& s = r.screen();
    for (const char* p : {"panelInstructions", "panelMenu", "panelDeleteModal", "panelModal", "panelSession"})
        showPanel(s, &r.node(p));
    showPanel(s, &r.node("panelResult"));
    // Counted before items are added. At the end the count may have grown by one, for the untagged
    // title added during the wait.
    const std::size_t ownChildren = r.node("panelResult").children().size();
    auto addItem = [&](const char* tag) {
        // The panel takes ownership of the item, and the close-all destroys it there. The test
        // therefore looks for items by tag afterwards and keeps no pointer to them.
        auto item = std::make_unique<Node>("item");
        item->addTag(tag);
        r.node("panelResult").add(std::move(item));
    };
    addItem(kProcessItemTag);

    r.buttons->closePanels();
    r.run(0.1);
    // Added after the start, before its end: gone too. An untagged child stays.
    addItem(kEquipmentItemTag);
    addItem(kProcessItemTag);
    r.node("panelResult").add("resultTitle");
    EXPECT_TRUE(r.shown("panelResult")) << "hidden before 0.3 s";
    EXPECT_TRUE(r.shown("panelActivities")) << "hidden before 0.3 s";

    r.run(0.25);
    EXPECT_TRUE(r.screen().findByTag(kProcessItemTag).empty());
    EXPECT_TRUE(r.screen().findByTag(kEquipmentItemTag).empty());
    EXPECT_EQ(r.node("panelResult").children().size(), ownChildren + 1);
    EXPECT_EQ(r.shownPanels(),
              (Panels{"panelInstructions", "panelMenu", "panelDeleteModal", "panelModal", "panelSession"}));
}

// The second call comes at 0.2 s, while the first is still waiting. It neither cancels nor delays
// the first, and it isn't dropped either: an item and a panel added at 0.35 s, after the first has
// ended, are gone by 0.55 s.
TEST(CloseAll, TwoStartedCloseTogetherBothRunToTheirEnd) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    auto addItem = [&] {
        auto item = std::make_unique<Node>("item");
        item->addTag(kProcessItemTag);
        r.node("listExecute").add(std::move(item));
    };
    addItem();
    r.buttons->closePanels();
    r.run(0.2);
    r.buttons->closePanels();
    r.run(0.15);
    EXPECT_TRUE(r.node("listExecute").children().empty()) << "the first one ends at 0.3 s";
    addItem();
    showPanel(r.screen(), &r.node("panelModules"));
    r.run(0.2);
    EXPECT_TRUE(r.node("listExecute").children().empty()) << "the second one ends at 0.5 s";
    EXPECT_FALSE(r.shown("panelModules"));
}

TEST(Reachability, FollowsTheDeviceEveryFiveSeconds) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.start();
    EXPECT_TRUE(r.buttons->internet) << "set at once when the screen starts";
    EXPECT_EQ(r.node("internet").value, 1);

    // Flight mode at 1 s: a search started in between still sees true.
    r.run(1.0);
    r.reach.setOnline(false);
    // The flag is refreshed at 5 s intervals. 1.0 s plus 3.9 s is 4.9 s, just before the next
    // refresh, and the following 0.2 s crosses it. The last run ends at 10.1 s, past the refresh
    // at 10 s.
    r.run(3.9);
    EXPECT_TRUE(r.buttons->internet);
    r.run(0.2);
    EXPECT_FALSE(r.buttons->internet);
    EXPECT_EQ(r.node("internet").value, 0);
    r.reach.set(NetworkReachability::ViaCarrierDataNetwork);
    r.run(5.0);
    EXPECT_TRUE(r.buttons->internet) << "mobile data is a route too";
}

TEST(ModalMessage, ShowsAFailureAndClosesWithItsAnimation) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    // The three texts are Portuguese, Spanish and English, and the rig's session picks the first.
    // The message is the prefix, the server's description and closing colour and bold tags, which
    // are added even though this prefix opens none.
    r.app->platform().showFailure(classifyReply(R"({"result":{"type":"E","description":"sem acesso"}})"),
                                  OperationTexts{{"Pesquisa", "Búsqueda", "Search"}, {"Falhou:", "Falló:", "Failed:"}});
    EXPECT_TRUE(r.shown("panelModal"));
    EXPECT_EQ(r.node("titleProblem").text, "Pesquisa");
    EXPECT_EQ(r.node("textProblem").text, "Falhou:sem acesso</color></b>");

    EXPECT_TRUE(r.tap("btCloseModal"));
    EXPECT_EQ(r.node("panelModal").animator.clip(), kCloseClip);
    r.run(0.2);
    EXPECT_TRUE(r.shown("panelModal")) << "hidden before its closing ends";
    r.run(0.2);
    EXPECT_FALSE(r.shown("panelModal"));
    EXPECT_EQ(r.node("titleProblem").text, "Pesquisa") << "the texts stay until the next showing";
}

TEST(SessionPanel, ExpiredSessionShowsItAndItsButtonStartsTheLogin) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    // Asserted first because showSessionExpired() does nothing without panels, and the checks
    // after it would then fail for a misleading reason.
    ASSERT_TRUE(r.app->platform().hasPanels());
    r.app->platform().showSessionExpired();
    EXPECT_TRUE(r.shown("panelSession"));
    EXPECT_EQ(r.node("titleSession").text, "Sessão expirada");
    EXPECT_EQ(r.node("btSessionLogin").text, "ENTRAR NO TOLMO LOGIN");

    r.buttons->closePanels();
    r.run(0.5);
    EXPECT_TRUE(r.shown("panelSession")) << "the close-all action leaves it";

    EXPECT_TRUE(r.tap("btSessionLogin"));
    // An ASSERT, not an EXPECT, so that the test stops before indexing an empty list.
    ASSERT_EQ(r.launcher.launches().size(), 1u);
    EXPECT_EQ(r.launcher.launches()[0].target, "tolmologin://mylink?");
    // The launch is made to fail after the tap, as a device without the login app would. The
    // session panel then gives way to the message panel within 0.7 s.
    ASSERT_TRUE(r.launcher.failNext("no login app"));
    r.run(0.7);
    EXPECT_FALSE(r.shown("panelSession"));
    EXPECT_TRUE(r.shown("panelModal"));
    EXPECT_EQ(r.node("textProblem").text, "Entre em contato com com o suporte \"ACME\" para solicitar a instalação.");

    // Its own close button: the user goes on with what is saved on the device.
    r.app->platform().showSessionExpired();
    EXPECT_TRUE(r.tap("btCloseSession"));
    r.run(0.4);
    EXPECT_FALSE(r.shown("panelSession"));
}

// The platform belongs to the app and outlives the home screen. The screen must therefore take its
// panels back when it goes, or the platform would be left pointing at destroyed nodes.
TEST(SessionPanel, IsGivenBackWhenTheScreenGoes) {
    HomeRig r;
    r.keepInstructionsClosed();
    r.startSettled();
    EXPECT_TRUE(r.app->platform().hasPanels());
    r.app->loadScreen("Process");
    r.run(0.1);
    EXPECT_FALSE(r.app->platform().hasPanels());
    // No expectation follows; the call passes by returning without a crash.
    r.app->platform().showSessionExpired();  // nowhere to show it: nothing happens
}

}  // namespace
}  // namespace tolmo::test
