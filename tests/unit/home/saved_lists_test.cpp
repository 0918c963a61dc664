// The saved-process lists to execute and to delete: what they list, their filters, and the
// deletion of a saved process with its media only.
#include <gtest/gtest.h>

#include <functional>

#include "core/records/local_records.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

// The setup fills the fake files of a new rig before the screen starts. It runs twice per case,
// once for each list, so it must not keep state between calls.
struct ListCase {
    const char* name;
    std::function<void(HomeRig&)> setup;
    std::vector<std::string> titles;  // in listing order; empty: the no-processes state
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedList : public ::testing::TestWithParam<ListCase> {};

// Both lists must behave alike, so each case runs against both, with a new rig each time. The node
// names are put together from the suffix: "Execute" gives listExecute, panelExecute, filterExecute
// and noProcessesToExecute.
TEST_P(SavedList, ListsTheRecordFilesOfTheProcessFolder) {
    const ListCase& c = GetParam();
    for (const char* list : {"Execute", "Delete"}) {
        SCOPED_TRACE(list);
        const std::string suffix = list;
        const std::string labels = suffix == "Execute" ? "ProcessesToExecute" : "ProcessesToDelete";
        HomeRig r;
        r.keepInstructionsClosed();
        c.setup(r);
        r.startSettled();
        r.buttons->btIco(suffix == "Execute" ? "execute" : "delete");
        r.run(0.6);

        std::vector<std::string> titles;
        for (Node* item : r.items("list" + suffix)) titles.push_back(HomeRig::part(*item, "titleProcess"));
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(r.shown("panel" + suffix));
        // One condition drives the whole layout: with items the filter shows and the list is
        // 1994.853 high; without them the filter makes way for the no-processes text and the list
        // grows by 339.147 to 2334.0.
        const bool any = !c.titles.empty();
        EXPECT_EQ(r.shown("filter" + suffix), any);
        EXPECT_EQ(r.shown("no" + labels), !any);
        EXPECT_DOUBLE_EQ(r.node("list" + suffix).height, any ? 1994.853 : 2334.0);
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so a scale that
        // had passed through a float would fail here.
        for (Node* item : r.items("list" + suffix)) EXPECT_DOUBLE_EQ(item->scale, 0.945);
        // A freshly opened list has no filter chosen, so neither mark may show.
        EXPECT_FALSE(r.shown("markMaintenance" + suffix));
        EXPECT_FALSE(r.shown("markInspection" + suffix));
    }
}

// Each list is built from the files in "/process" and nothing else. The cases cover no folder,
// media without a record, an id of 40000, which does not fit a signed 16-bit number, an extension
// in capitals, and files that cannot be read. One bad file costs its own item and leaves the
// others listed.
INSTANTIATE_TEST_SUITE_P(
    Home, SavedList,
    ::testing::Values(
        ListCase{"NoProcessFolder", [](HomeRig&) {}, {}},
        ListCase{"OnlyMedia", [](HomeRig& r) { r.files.put("/process/5-12.jpg", "jpeg"); }, {}},
        ListCase{"BothKindsAndAnotherInListingOrder",
                 [](HomeRig& r) {
                     // The items follow the paths compared as text, not the ids as numbers:
                     // "15.kro" and "25.kro" come before "5.kro", so the titles run Caldeira,
                     // Torre, Bomba P-5. The media file of process 15 adds no item.
                     r.save(savedProcess(5, 1, "Bomba P-5"));
                     r.save(savedProcess(15, 2, "Caldeira"));
                     r.save(savedProcess(25, 3, "Torre"));
                     r.files.put("/process/15-2.jpg", "jpeg");
                 },
                 {"Caldeira", "Torre", "Bomba P-5"}},
        ListCase{"IdBeyondSixteenBits", [](HomeRig& r) { r.save(savedProcess(40000, 1, "Grande")); }, {"Grande"}},
        ListCase{"UpperCaseExtension",
                 [](HomeRig& r) { r.files.put("/process/8.KRO", encodeRecord(savedProcess(8, 1, "Maiúsculo"))); },
                 {"Maiúsculo"}},
        ListCase{"DamagedOrMisnamedFilesAreLeftOut",
                 [](HomeRig& r) {
                     // Two ways to be left out: 7.kro has a good name but no readable record,
                     // while abc.kro holds a valid record for process 8 under a name that gives no
                     // id. The id inside the record does not make up for the name.
                     r.files.put("/process/7.kro", "not a record");
                     r.files.put("/process/abc.kro", encodeRecord(savedProcess(8, 1, "Sem id")));
                     r.save(savedProcess(9, 2, "Válido"));
                 },
                 {"Válido"}},
        ListCase{"NothingReadableSaysSo", [](HomeRig& r) { r.files.put("/process/7.kro", "not a record"); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tests write their saved processes first, then call startSettled and then open. The
// instructions are kept closed so that their panel does not appear over the lists.
struct Lists : ::testing::Test {
    HomeRig r;
    // The 0.6 seconds let the previous panel close and the new one open with its items; before
    // that, taps may find hidden nodes.
    void open(const char* button) {
        r.buttons->btIco(button);
        r.run(0.6);
    }
    // Titles of the shown items of the execute list.
    std::vector<std::string> shownTitles() {
        // A filter hides items and leaves them in the list, so the hidden ones have to be skipped
        // here; counting the children would miss what the filter did.
        std::vector<std::string> out;
        for (Node* item : r.items("listExecute"))
            if (item->visible()) out.push_back(HomeRig::part(*item, "titleProcess"));
        return out;
    }
    void SetUp() override { r.keepInstructionsClosed(); }
};

// The date is turned round and loses its time: "2026-02-01 10:11:12.000" becomes "01/02/2026". The
// line break stands between two parts, so it appears only when both the author and the date are
// there.
TEST(ProcessItemDetail, NoEmptyLineForAMissingAuthorOrDate) {
    const struct {
        const char* author;
        const char* updatedAt;
        const char* detail;
    } cases[] = {{"Ana Souza", "2026-02-01 10:11:12.000", "Ana Souza\n01/02/2026"},
                 {"", "2026-02-01 10:11:12.000", "01/02/2026"},
                 {"Ana Souza", "", "Ana Souza"},
                 {"", "", ""}};
    for (const auto& c : cases) EXPECT_EQ(processDetail(c.author, c.updatedAt), c.detail) << c.author << c.updatedAt;
}

TEST_F(Lists, AnItemWithoutAuthorShowsOnlyItsDate) {
    ProcessSave s = savedProcess(7, 3, "Torre");
    s.processRevisionsUpdatedByUserName = "";
    r.save(s);
    r.startSettled();
    open("execute");
    const auto items = r.items("listExecute");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(HomeRig::part(*items[0], "detailProcess"), "01/02/2026");
}

// The type decides the icon: 1 is maintenance, 2 is inspection, and another type such as 3 gets
// the neutral one. The ids 5, 6 and 7 keep the items in the order of the rows of the icon table.
TEST_F(Lists, ItemsShowTheirKindTheAuthorAndTheDate) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.save(savedProcess(6, 2, "Caldeira"));
    r.save(savedProcess(7, 3, "Torre"));
    r.startSettled();
    open("execute");
    const auto items = r.items("listExecute");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(HomeRig::part(*items[0], "detailProcess"), "Ana Souza\n01/02/2026");
    // maintenance, inspection, neutral: exactly one per item, the neutral one for another type
    const bool icons[][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->find("iconMaintenance")->active, icons[i][0]) << i;
        EXPECT_EQ(items[i]->find("iconInspection")->active, icons[i][1]) << i;
        EXPECT_EQ(items[i]->find("iconProcess")->active, icons[i][2]) << i;
        EXPECT_TRUE(items[i]->hasTag(kProcessItemTag));
    }
    // The process of type 3 is in neither list, which is why each holds one entry for three items.
    EXPECT_EQ(r.buttons->maintenanceList.size(), 1u);
    EXPECT_EQ(r.buttons->inspectionList.size(), 1u);
}

// A filter hides the other of the two kinds instead of showing just its own. Torre, of type 3, is
// neither, so it stays visible under both.
TEST_F(Lists, FiltersKeepOtherTypesVisibleAndAChosenOptionShowsAllAgain) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.save(savedProcess(6, 2, "Caldeira"));
    r.save(savedProcess(7, 3, "Torre"));
    r.startSettled();
    open("execute");

    EXPECT_TRUE(r.tap("btMaintenanceExecute"));
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Bomba", "Torre"}));
    EXPECT_TRUE(r.shown("markMaintenanceExecute"));
    EXPECT_FALSE(r.shown("markInspectionExecute"));
    EXPECT_FALSE(r.shown("noProcessesToExecute"));

    EXPECT_TRUE(r.tap("btInspectionExecute"));
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Caldeira", "Torre"}));
    EXPECT_FALSE(r.shown("markMaintenanceExecute"));
    EXPECT_TRUE(r.shown("markInspectionExecute"));

    // A second tap on the chosen option clears the filter and its mark; it does not apply the
    // filter again.
    EXPECT_TRUE(r.tap("btInspectionExecute"));
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Bomba", "Caldeira", "Torre"}));
    EXPECT_FALSE(r.shown("markInspectionExecute"));
}

// The filter methods take no list name and act on the open one, here the list to delete. Both
// processes are of type 1, so the inspection filter hides every item and the text takes their
// place, until the maintenance filter brings items back.
TEST_F(Lists, WithOnlyMaintenanceTheInspectionFilterSaysThereIsNothing) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.save(savedProcess(6, 1, "Motor"));
    r.startSettled();
    open("delete");
    r.buttons->showInspectionProcesses();
    EXPECT_TRUE(r.shown("noProcessesToDelete"));
    EXPECT_EQ(r.node("noProcessesToDelete").text, "Nenhum resultado encontrado");
    for (Node* item : r.items("listDelete")) EXPECT_FALSE(item->visible());
    r.buttons->showMaintenanceProcesses();
    EXPECT_FALSE(r.shown("noProcessesToDelete"));
}

// Closing the list destroys its item nodes, so the filter methods must not reach for them through
// what they remember of the old list. An empty list must not bring up the nothing-found text on a
// closed panel either.
TEST_F(Lists, FiltersAfterTheListWasClosedTouchNothing) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.startSettled();
    open("execute");
    open("activities");
    ASSERT_TRUE(r.items("listExecute").empty()) << "the close-all action removes the items";
    r.buttons->showMaintenanceProcesses();
    r.buttons->showAllProcesses();
    EXPECT_FALSE(r.shown("noProcessesToExecute"));
}

// Process 6 is saved while the list is open, and going to the delete list and back has to pick it
// up. The exact comparison also catches old items left in place, which would show Bomba twice.
TEST_F(Lists, ReopeningRebuildsTheListFromTheFiles) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.startSettled();
    open("execute");
    r.save(savedProcess(6, 2, "Caldeira"));
    open("delete");
    open("execute");
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Bomba", "Caldeira"}));
}

TEST_F(Lists, AnExecuteItemOpensItsSavedProcessThroughItsDetails) {
    r.save(savedProcess(40000, 2, "Grande"));
    // Offline, the details must come from the saved copy.
    r.reach.setOnline(false);
    r.startSettled();
    open("execute");
    ASSERT_EQ(r.items("listExecute").size(), 1u);
    EXPECT_TRUE(r.items("listExecute")[0]->click());
    // Offline: the details of the saved copy, with Execute.
    r.run(0.4);
    EXPECT_TRUE(r.shown("panelResume"));
    EXPECT_EQ(r.node("textPlaneName").text, "Grande");
    EXPECT_TRUE(r.tap("btExecuteResume"));
    // Leaves time for the details to close and the Process screen to load. The id must arrive in
    // the config as 40000, not cut to 16 bits on the way.
    r.run(0.8);
    EXPECT_EQ(r.app->screenName(), "Process");
    EXPECT_EQ(r.config().processId, 40000);
    EXPECT_EQ(r.config().processName, "Grande");
}

// The ids are chosen to overlap as text: "15.kro" and "25.kro" both end in "5.kro", and "15-2.jpg"
// contains "5-". A deletion that matched part of a name would take files of the other two, so the
// id has to match as a whole.
TEST_F(Lists, DeletingProcessFiveLeavesTheFilesOfFifteenAndTwentyFive) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.save(savedProcess(15, 2, "Caldeira"));
    r.save(savedProcess(25, 1, "Torre"));
    r.files.put("/process/5-12.jpg", "jpeg");
    r.files.put("/process/15-2.jpg", "jpeg");
    r.files.put("/process/25-7.mp4", "mp4");
    r.startSettled();
    open("delete");
    // Found by its title because the list order is that of the paths, which puts process 5 last,
    // after 15 and 25.
    Node* five = nullptr;
    for (Node* item : r.items("listDelete"))
        if (HomeRig::part(*item, "titleProcess") == "Bomba") five = item;
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(five->click());
    EXPECT_TRUE(r.shown("panelDeleteModal"));
    EXPECT_EQ(r.node("titleDeleteModal").text, "Excluir o processo?");
    EXPECT_EQ(r.node("textDeleteModal").text,
              "Você realmente deseja excluir o processo <b><#ac1e1e>Bomba</color></b>?");
    EXPECT_EQ(r.node("btDeleteYes").text, "SIM");
    EXPECT_EQ(r.node("btDeleteNo").text, "NÃO");

    EXPECT_TRUE(r.tap("btDeleteYes"));
    // The summaries the start made go with their processes: 5's with it, the others' stay.
    EXPECT_EQ(r.files.filePaths(), (std::vector<std::string>{"/instruction.kro", "/process/15-2.jpg", "/process/15.kro",
                                                             "/process/15.summary", "/process/25-7.mp4",
                                                             "/process/25.kro", "/process/25.summary"}));
    // The files are gone within the tap itself, while the modal has just begun its closing clip.
    // The activities panel follows between 0.25 and 0.35 seconds later, with the delete list
    // emptied.
    EXPECT_EQ(r.node("panelDeleteModal").animator.clip(), kCloseClip);
    r.run(0.25);
    EXPECT_FALSE(r.shown("panelActivities"));
    r.run(0.1);
    EXPECT_EQ(r.shownPanels(), (std::vector<std::string>{"panelActivities"}));
    EXPECT_TRUE(r.items("listDelete").empty());
}

// The modal is one node shared by all items, so each opening must replace the process it stands
// for. Here it is opened for 15 and refused, then opened for 40000 and confirmed; an id left from
// the first opening would delete 15.
TEST_F(Lists, EachConfirmationDeletesTheProcessItWasOpenedFor) {
    r.config().language = "es-419";
    r.save(savedProcess(15, 2, "Caldeira"));
    r.save(savedProcess(40000, 1, "Grande"));
    r.files.put("/process/40000-3.wav", "wav");
    r.startSettled();
    open("delete");
    const auto items = r.items("listDelete");
    ASSERT_EQ(items.size(), 2u);
    // Refusing does not rebuild the list, so the pointers in items still hold for the second click
    // below.
    EXPECT_TRUE(items[0]->click());  // 15
    EXPECT_TRUE(r.tap("btDeleteNo"));
    r.run(0.2);
    EXPECT_TRUE(r.shown("panelDeleteModal")) << "hidden before its closing ends";
    r.run(0.2);
    EXPECT_FALSE(r.shown("panelDeleteModal"));

    EXPECT_TRUE(items[1]->click());  // 40000
    EXPECT_EQ(r.node("textDeleteModal").text, "¿De verdad quieres eliminar el proceso <b><#ac1e1e>Grande</color></b>?");
    EXPECT_EQ(r.node("btDeleteYes").text, "SÍ");
    EXPECT_TRUE(r.tap("btDeleteYes"));
    EXPECT_TRUE(r.files.get("/process/15.kro").has_value());
    EXPECT_FALSE(r.files.get("/process/40000.kro").has_value());
    EXPECT_FALSE(r.files.get("/process/40000-3.wav").has_value());
    r.run(0.5);
    EXPECT_FALSE(r.shown("panelDeleteModal"));
}

// The files fail after the list is built, since building it has to read them. The failed deletion
// is logged with the process id, and the screen still moves on to the activities panel, so the
// user is not left in the modal.
TEST_F(Lists, ADeleteThatFailsIsToldInTheLogAndTheListGoesOn) {
    r.save(savedProcess(5, 1, "Bomba"));
    r.startSettled();
    open("delete");
    r.files.crash();
    EXPECT_TRUE(r.items("listDelete")[0]->click());
    EXPECT_TRUE(r.tap("btDeleteYes"));
    EXPECT_TRUE(r.log.contains("saved process 5 not fully deleted"));
    r.run(0.5);
    EXPECT_TRUE(r.shown("panelActivities"));
}

}  // namespace
}  // namespace tolmo::test
