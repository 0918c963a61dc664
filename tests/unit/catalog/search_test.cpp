// The searches of the home screen: the code and name dialogs with their marks, the lookup by id
// with saved copies first, the list searches with maintenance first, and the equipment panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/api/reply_caps.h"
#include "core/home/home_search.h"
#include "core/records/process_summary.h"
#include "fakes/fake_image_decoder.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

const std::string kApi = kHomeBase;

// One process object that serves both reply shapes, under "process" for a lookup by id and inside
// "processes" for a list. The name is inserted without escaping, so it must not contain quotes or
// backslashes. The type given here is what picks the item's icon.
std::string processJson(int id, const std::string& name, int type) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","processes_types":{"id":)" +
           std::to_string(type) +
           R"(},"revisions":[{"id":2,"updated_at":"2024-05-06 07:08:09","processes_status":{"name":"Active"},)"
           R"("updated_by_user":{"name":"Bruno"}}]})";
}

struct SearchRig : HomeRig {
    FakeImageDecoder images;
    SearchRig() {
        ports.images = &images;
        keepInstructionsClosed();
        // Unless a test says otherwise, the platform knows nothing.
        http.setHandler([](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"S"}})"); });
    }
    HomeSearch& search() { return *buttons->homeSearch; }
    void begin(bool online) {
        reach.setOnline(online);
        startSettled();
    }
    // Opens a dialog, types into its field and presses its search button.
    void searchFor(const std::string& dialog, const std::string& text) {
        // Calls the menu's action directly and then waits, so that the dialog is open before its
        // field is filled.
        search().btCode(dialog);
        run(0.4);
        // Only "planCode" has the code dialog. "planName" and "equipName" share the name dialog,
        // with its one field and button.
        const bool code = dialog == "planCode";
        node(code ? "inputCode" : "inputName").setTextByUser(text);
        EXPECT_TRUE(tap(code ? "btSearchCode" : "btSearchName"));
        // Long enough for the fakes to answer a type 1 request and the type 2 request that may
        // follow it.
        run(0.8);
    }
    // Same filter as in the QR tests: "/calling?" requests are not part of a search, and the order
    // kept here is what proves that type 1 is asked before type 2.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& r : http.requests())
            if (r.url.find("/calling?") == std::string::npos) out.push_back(r.url);
        return out;
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        // Equipment and processes share one result list. An item that has a "titleEquip" node is
        // equipment and any other is a process, so this helper reads both, in the order shown.
        for (Node* item : items("listResult"))
            out.push_back(part(*item, item->find("titleEquip") ? "titleEquip" : "titleProcess"));
        return out;
    }
};

TEST(CodeSearch, ATolmoCodeFindsTheSavedCopyWithoutAnyRequestOnlineOrOffline) {
    for (const bool online : {true, false}) {
        SearchRig r;
        r.save(savedProcess(42, 2, "Caldeira"));
        r.begin(online);
        // The blanks around the number are trimmed before it is checked; otherwise the search
        // would stop at the numeric mark.
        r.searchFor("planCode", "  42 ");
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << online;
        ASSERT_EQ(r.titles(), std::vector<std::string>{"Caldeira"}) << online;
        Node& item = *r.items("listResult")[0];
        EXPECT_EQ(r.part(item, "detailProcess"), "Ana Souza\n01/02/2026");
        // Type 2 is an inspection, so its icon is on and the maintenance icon is off.
        EXPECT_TRUE(item.find("iconInspection")->active);
        EXPECT_FALSE(item.find("iconMaintenance")->active);
        EXPECT_TRUE(r.shown("panelResult"));
        EXPECT_FALSE(r.shown("textNoProcesses"));
    }
}

// The lookup lists "/process" off the frame and shows the saved copy from its summary; a summary
// that cannot be read sends it to the record.
TEST(CodeSearch, TheSavedCopyIsFoundByAListingOffTheFrameAndShownFromItsSummary) {
    // The summary and the record carry different titles, so the title shown tells which of the two
    // was read. "{{" cannot be decoded as a summary and forces the fallback.
    const struct {
        const char* what;
        Bytes summary;
        const char* title;
    } cases[] = {
        {"its summary", encodeSummary(summaryOf(savedProcess(42, 2, "From the summary"))), "From the summary"},
        {"a damaged summary", "{{", "From the record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SearchRig r;
        r.save(savedProcess(42, 2, "From the record"));
        // Written after save(), so that it replaces any summary already there.
        r.files.put(processSummaryPath(42), c.summary);
        r.begin(false);
        // Held before the search starts. If the lookup listed the folder within the frame, it
        // would have its result, or be stuck, before the list is checked as empty.
        r.files.holdListings(true);
        r.searchFor("planCode", "42");
        EXPECT_EQ(r.titles(), std::vector<std::string>{}) << "nothing listed in the frame";
        // The hold is lifted first and the waiting listings are released after it, so a listing
        // asked for from now on is not held again.
        r.files.holdListings(false);
        r.files.releaseListings();
        r.run(0.8);
        EXPECT_EQ(r.titles(), std::vector<std::string>{c.title});
        EXPECT_EQ(r.urls(), std::vector<std::string>{});
    }
}

TEST(CodeSearch, MarksStopTheSearchBeforeAnyRequest) {
    struct Case {
        const char* text;
        bool emptyMark;
        bool numericMark;
    };
    // The last text is all digits but exceeds 2147483647, so it gets the same mark as text with a
    // letter in it.
    for (const Case& k : {Case{"", true, false}, Case{"4a2", false, true}, Case{"99999999999", false, true}}) {
        SearchRig r;
        r.begin(true);
        r.searchFor("planCode", k.text);
        EXPECT_EQ(r.shown("errorSearchCode"), k.emptyMark) << k.text;
        EXPECT_EQ(r.shown("errorSearchCode2"), k.numericMark) << k.text;
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << k.text;
        // The dialog stays open, so the user can correct the input.
        EXPECT_TRUE(r.shown("panelCode")) << k.text;
    }
    // The name dialog has only the mark for an empty field, since any other text is a valid name.
    SearchRig r;
    r.begin(true);
    r.searchFor("planName", "");
    EXPECT_TRUE(r.shown("errorSearchName"));
    EXPECT_EQ(r.urls(), std::vector<std::string>{});
}

TEST(CodeSearch, AMarkGoesWhenTheInputChangesOrTheCodeKindIsSwitched) {
    // How each mark is raised, and what clears it; the dialog stays open throughout.
    const struct {
        const char* dialog;
        const char* text;
        const char* mark;
        // The action that should clear the mark. tolmoCode() is in the table although the code
        // kind it selects is already in force: the numeric mark is raised for that kind only.
        std::function<void(SearchRig&)> clear;
    } cases[] = {
        {"planCode", "4a2", "errorSearchCode2", [](SearchRig& r) { r.search().localCode(); }},
        {"planCode", "4a2", "errorSearchCode2", [](SearchRig& r) { r.search().tolmoCode(); }},
        {"planCode", "4a2", "errorSearchCode2", [](SearchRig& r) { r.node("inputCode").setTextByUser("4a"); }},
        {"planCode", "", "errorSearchCode", [](SearchRig& r) { r.node("inputCode").setTextByUser("4"); }},
        {"planName", "", "errorSearchName", [](SearchRig& r) { r.node("inputName").setTextByUser("B"); }},
    };
    for (const auto& c : cases) {
        SearchRig r;
        r.begin(true);
        r.searchFor(c.dialog, c.text);
        // Without this, a mark that was never raised would pass the check that it has gone.
        ASSERT_TRUE(r.shown(c.mark)) << c.mark;
        c.clear(r);
        EXPECT_FALSE(r.shown(c.mark)) << c.mark << " after " << c.text;
        // Clearing a mark must not start a search by itself.
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << c.mark;
    }
    // The empty-field mark stays when only the kind changes: the field is still empty.
    SearchRig r;
    r.begin(true);
    r.searchFor("planCode", "");
    r.search().localCode();
    EXPECT_TRUE(r.shown("errorSearchCode"));
}

TEST(CodeSearch, OfflineAnUnsavedCodeShowsNoResultsAndOtherSearchesNeedTheInternet) {
    SearchRig r;
    r.begin(false);
    // A lookup by id can be answered from the saved copies, so being offline is no error: finding
    // none gives an empty result panel instead of a message.
    r.searchFor("planCode", "7");
    EXPECT_TRUE(r.shown("panelResult"));
    EXPECT_TRUE(r.shown("textNoProcesses"));
    EXPECT_FALSE(r.shown("panelModal"));

    for (const char* dialog : {"planName", "equipName", "planCode"}) {
        SearchRig o;
        o.begin(false);
        // Called before searchFor() opens the dialog, so btCode() has to keep the chosen kind.
        // With the other kind, "PR-7" would stop at the numeric mark and never reach the internet
        // check.
        if (std::string(dialog) == "planCode") o.search().localCode();
        o.searchFor(dialog, "PR-7");
        // Names and local codes are looked up on the platform only, so these searches end in a
        // message before any request is made.
        EXPECT_TRUE(o.shown("panelModal")) << dialog;
        EXPECT_EQ(o.node("titleProblem").text, "Internet necessária") << dialog;
        EXPECT_EQ(o.urls(), std::vector<std::string>{}) << dialog;
    }
}

TEST(CodeSearch, ARefusedTypeOneIsAskedAsTypeTwoAndShowsTheInspectionIcon) {
    SearchRig r;
    // A result of type "E" is a refusal. It does not end the lookup or show a message: the same id
    // is asked for again as type 2.
    r.http.replyOk(kApi + "/processes/7?process_type_id=1&active=1", R"({"result":{"type":"E","description":"x"}})");
    r.http.replyOk(kApi + "/processes/7?process_type_id=2&active=1",
                   R"({"result":{"type":"S"},"process":)" + processJson(7, "Torre", 2) + "}");
    r.begin(true);
    r.searchFor("planCode", "7");
    EXPECT_EQ(r.urls(), (std::vector<std::string>{kApi + "/processes/7?process_type_id=1&active=1",
                                                  kApi + "/processes/7?process_type_id=2&active=1"}));
    ASSERT_EQ(r.titles(), std::vector<std::string>{"Torre"});
    EXPECT_TRUE(r.items("listResult")[0]->find("iconInspection")->active);
    // The item of a lookup by id opens the details without asking for an update of a saved copy.
    r.http.replyOk(kApi + "/processes/7?process_type_id=1&active=1",
                   R"({"result":{"type":"S"},"process":)" + processJson(7, "Torre", 2) + "}");
    EXPECT_TRUE(r.items("listResult")[0]->click());
    r.run(0.6);
    EXPECT_TRUE(r.shown("panelResume"));
}

TEST(ListSearch, TypeOneResultsAreFinalAndOnlyListedEntriesAreShown) {
    SearchRig r;
    // "total_records" says 3, two are listed.
    r.http.replyOk(kApi + "/processes?process_type_id=1&name=bomba%20%26%20v%C3%A1lvula",
                   R"({"result":{"type":"S"},"total_records":3,"processes":[)" + processJson(1, "Bomba A", 1) + "," +
                       processJson(2, "Bomba B", 3) + "]}");
    r.begin(true);
    // The text is percent-encoded as UTF-8: a space becomes %20, "&" becomes %26 and "á" becomes
    // %C3%A1. Left as it is, the "&" would end the name and begin another parameter.
    r.searchFor("planName", "bomba & válvula");
    // A single address: once type 1 has listed something, type 2 is not asked.
    EXPECT_EQ(r.urls(),
              std::vector<std::string>{kApi + "/processes?process_type_id=1&name=bomba%20%26%20v%C3%A1lvula"});
    EXPECT_EQ(r.titles(), (std::vector<std::string>{"Bomba A", "Bomba B"}));
    // Type 3: both icons as the template has them, and the neutral one.
    Node& third = *r.items("listResult")[1];
    EXPECT_FALSE(third.find("iconMaintenance")->active);
    EXPECT_FALSE(third.find("iconInspection")->active);
    EXPECT_TRUE(third.find("iconProcess")->active);
    EXPECT_FALSE(r.items("listResult")[0]->find("iconProcess")->active);
    EXPECT_DOUBLE_EQ(third.scale, 0.945);
}

TEST(ListSearch, NoResultsOfTypeOneAskTypeTwoButAnAnnouncedZeroDoesNot) {
    struct Case {
        const char* name;
        std::string typeOne;
        std::vector<std::string> urls;
    };
    const std::string one = kApi + "/processes?process_type_id=1&customers_processes_id=PR-7";
    const std::string two = kApi + "/processes?process_type_id=2&customers_processes_id=PR-7";
    // What matters is whether the type 1 reply has a list, not whether the list holds anything. An
    // empty list with a total of 0 is an answer and ends the search; a missing list or a refusal
    // leads to type 2. That request gets the rig's default reply, which has no processes either,
    // so all cases end in the same empty panel.
    const Case cases[] = {
        {"zero announced", R"({"result":{"type":"S"},"total_records":0,"processes":[]})", {one}},
        {"no processes word", R"({"result":{"type":"S"}})", {one, two}},
        {"refused", R"({"result":{"type":"E"}})", {one, two}},
    };
    for (const Case& k : cases) {
        SearchRig r;
        r.http.replyOk(one, k.typeOne);
        r.begin(true);
        r.search().localCode();
        r.searchFor("planCode", "PR-7");
        EXPECT_EQ(r.urls(), k.urls) << k.name;
        EXPECT_TRUE(r.shown("textNoProcesses")) << k.name;
        // A refusal of type 1 alone is not reported to the user, as type 2 was still answered.
        EXPECT_FALSE(r.shown("panelModal")) << k.name;
    }
}

TEST(ListSearch, ANameTitleWithBothWordsSearchesByProcessName) {
    SearchRig r;
    r.begin(true);
    // Done step by step instead of with searchFor(), because the title has to change after the
    // dialog opens and before the button is tapped.
    r.search().btCode("equipName");
    r.run(0.4);
    // The kind of search is taken from the title as it reads at the tap. "equipName" alone would
    // search the assets, but a title that has both words goes to the processes.
    r.node("titleSearchName").text = "Search name or equipment";
    r.node("inputName").setTextByUser("x");
    r.tap("btSearchName");
    r.run(0.8);
    ASSERT_FALSE(r.urls().empty());
    // Only the first address matters: the default reply lists nothing, so a type 2 request may
    // follow.
    EXPECT_EQ(r.urls()[0], kApi + "/processes?process_type_id=1&name=x");
}

// A lookup or a list reply beyond its cap is refused as it arrives: nothing of it is listed.
TEST(ListSearch, ALookupOrListBeyondItsCapIsRefusedWhereOneAtItsCapIsListed) {
    struct Case {
        const char* dialog;
        const char* text;
        std::string reply;
    };
    const std::string list =
        R"({"result":{"type":"S"},"total_records":1,"processes":[)" + processJson(7, "Grande", 1) + "]}";
    const std::string lookup = R"({"result":{"type":"S"},"process":)" + processJson(7, "Grande", 1) + "}";
    const Case cases[] = {{"planCode", "7", lookup}, {"planName", "grande", list}};
    for (const Case& k : cases) {
        // Both sides of the limit: a reply of exactly the cap is accepted, and one byte more is
        // refused.
        for (const std::size_t size : {kListReplyBytes, kListReplyBytes + 1}) {
            SearchRig r;
            std::string padded = k.reply;
            // Trailing spaces are valid after a JSON value, so the reply reaches the exact size
            // with its content unchanged. A refusal can then only be due to the size.
            padded.resize(size, ' ');
            r.http.setHandler([&padded](const HttpRequest& q) {
                // Only the search's own requests get the padded reply; the "/calling?" ones get a
                // short one and cannot fail on size.
                return q.url.find("/calling?") == std::string::npos ? FakeHttp::ok(padded)
                                                                    : FakeHttp::ok(R"({"result":{"type":"S"}})");
            });
            r.begin(true);
            r.searchFor(k.dialog, k.text);
            const bool within = size == kListReplyBytes;
            EXPECT_EQ(r.titles(), within ? std::vector<std::string>{"Grande"} : std::vector<std::string>{})
                << k.dialog << " " << size;
            // A reply that is too long counts as an error and shows a message, unlike an empty
            // result.
            EXPECT_EQ(r.shown("panelModal"), !within) << k.dialog << " " << size;
            if (!within) {
                EXPECT_EQ(r.node("textProblem").text, "Não foi possível identificar o erro ocorrido. Tente novamente.");
            }
            for (const HttpRequest& q : r.http.requests()) {
                if (q.url.find("/calling?") == std::string::npos) {
                    // The limit travels with each request, which is how the reply can be cut off
                    // while it arrives rather than after it has been stored.
                    EXPECT_EQ(q.maxReplyBytes, kListReplyBytes) << q.url;
                }
            }
        }
    }
}

// Ids are 32-bit integers, sent as numbers or as decimal strings; an item whose id is anything else
// names no process (2^63 once became process 0, saved as 0.kro) and is left out, with a line.
TEST(ListSearch, AnItemWhoseIdIsNoThirtyTwoBitIntegerIsNotListed) {
    SearchRig r;
    // Two of the five entries are usable: "12" as a string and 5 as a number. The announced total
    // of 5 is not corrected for the entries left out.
    std::string ids = R"({"result":{"type":"S"},"total_records":5,"processes":[)";
    ids += R"({"id":9223372036854775808,"name":"Huge"},{"id":"12","name":"Text"},{"id":5,"name":"Number"},)";
    ids += R"({"id":"abc","name":"Word"},{"name":"None"}]})";
    r.http.replyOk(kApi + "/processes?process_type_id=1&name=p", ids);
    // The first asset's id is one below -2147483648, the smallest 32-bit value, so the lower limit
    // is tested as well.
    r.http.replyOk(kApi + "/global/assets?name=e",
                   R"({"result":{"type":"S"},"total_records":2,"assets":[{"id":-2147483649,"name":"Far"},)"
                   R"({"id":"31","name":"Bomba 3"}]})");
    r.begin(true);
    r.searchFor("planName", "p");
    EXPECT_EQ(r.titles(), (std::vector<std::string>{"Text", "Number"}));
    // Positions count from 1 and follow the reply, not the items shown: "Word" is process 4 though
    // only two items are listed. A missing id has a wording of its own.
    for (const char* line : {"process 1 of the list not listed: id 9223372036854775808 is not a 32-bit integer",
                             "process 4 of the list not listed: id abc is not a 32-bit integer",
                             "process 5 of the list not listed: no id"})
        EXPECT_TRUE(r.log.contains(line)) << line << "\n" << r.log.text();
    // The item of a string id opens that process.
    ASSERT_TRUE(r.items("listResult")[0]->click());
    r.run(0.6);
    const std::vector<std::string> asked = r.urls();
    // Searched for rather than compared as a list, because the list request comes before it.
    EXPECT_NE(std::find(asked.begin(), asked.end(), kApi + "/processes/12?process_type_id=1&active=1"), asked.end());

    r.searchFor("equipName", "e");
    // The second search runs on the same rig, so this also shows that the processes found earlier
    // are gone from the list.
    EXPECT_EQ(r.titles(), std::vector<std::string>{"Bomba 3"});
    EXPECT_TRUE(r.log.contains("equipment 1 of the list not listed: id -2147483649 is not a 32-bit integer"))
        << r.log.text();
}

TEST(Equipment, AReplyWithoutAssetsIsAnUnidentifiedError) {
    SearchRig r;
    // Success and a total of 1, yet no "assets". Unlike a process list without its word, this is
    // reported as an error and not as an empty result.
    r.http.replyOk(kApi + "/global/assets?name=bomba", R"({"result":{"type":"S"},"total_records":1})");
    r.begin(true);
    r.searchFor("equipName", "bomba");
    EXPECT_EQ(r.urls(), std::vector<std::string>{kApi + "/global/assets?name=bomba"});
    EXPECT_TRUE(r.shown("panelModal"));
    EXPECT_EQ(r.node("titleProblem").text, "Falha na busca de equipamentos");
    EXPECT_EQ(r.node("textProblem").text, "Não foi possível identificar o erro ocorrido. Tente novamente.");
    // The activities are opened behind the message, so the user has a panel to return to.
    EXPECT_TRUE(r.shown("panelActivities"));
}

TEST(Equipment, AnItemOpensThePanelWithItsPhotoOrThePlaceholderAndListsItsProcesses) {
    // The 404 for the photo must not stop the panel from opening: the placeholder takes the
    // photo's place and everything else works the same.
    for (const bool photo : {true, false}) {
        SearchRig r;
        r.http.replyOk(kApi + "/global/assets?name=bomba",
                       R"({"result":{"type":"S"},"total_records":1,"assets":[{"id":31,"name":"Bomba 3",)"
                       R"("photo_url":"https://m.test/31.jpg"}]})");
        r.http.reply("https://m.test/31.jpg",
                     photo ? FakeHttp::ok(FakeImageDecoder::image(400, 300)) : FakeHttp::status(404));
        r.begin(true);
        r.searchFor("equipName", "bomba");
        ASSERT_EQ(r.titles(), std::vector<std::string>{"Bomba 3"}) << photo;
        EXPECT_TRUE(r.items("listResult")[0]->click());
        r.run(0.5);
        EXPECT_TRUE(r.shown("panelEquipmentResult")) << photo;
        // Were the old item left behind, it would be listed next to the processes found further
        // down.
        EXPECT_TRUE(r.items("listResult").empty()) << "the close-all action removed the items";
        EXPECT_EQ(r.node("nameEquip").text, "Bomba 3");
        EXPECT_EQ(r.shown("imageEquip"), photo);
        EXPECT_EQ(r.shown("noImageEquip"), !photo);
        if (photo) {
            // Fitted into the 1200 x 900 frame: the height first, then the width.
            EXPECT_DOUBLE_EQ(r.node("imageEquip").width, 1200);
            // The 300 pixel height becomes 900, a factor of 3, and the 400 pixel width then
            // becomes 1200, which just fits.
            EXPECT_DOUBLE_EQ(r.node("imageEquip").height, 900);
        } else {
            EXPECT_DOUBLE_EQ(r.node("frameEquip").height, r.node("noImageEquip").height);
        }
        // The equipment's own search follows the same path as the others: type 1 is refused, so
        // type 2 supplies the list. Both addresses carry the asset's id, 31, instead of a name or
        // a code.
        r.http.replyOk(kApi + "/processes?process_type_id=1&asset_id=31",
                       R"({"result":{"type":"E","description":"x"}})");
        r.http.replyOk(kApi + "/processes?process_type_id=2&asset_id=31",
                       R"({"result":{"type":"S"},"total_records":1,"processes":[)" + processJson(5, "Selo", 2) + "]}");
        EXPECT_TRUE(r.tap("btEquipSearch"));
        r.run(0.8);
        EXPECT_EQ(r.titles(), std::vector<std::string>{"Selo"}) << photo;
    }
}

// The busy sign shows from the search button's tap until what the search found (or its failure)
// shows, over every request a search makes (type one then type two), and never after.
TEST(Busy, ASearchShowsTheBusySignForItsWholeWait) {
    struct Case {
        const char* dialog;
        const char* text;
        bool localCode;
    };
    const Case cases[] = {
        {"planName", "bomba", false},  // type one finds nothing: type two is asked
        {"planCode", "PR-7", true},    // type one refused: type two is asked
        {"planCode", "17", false},     // the lookup by id, refused as type one
        {"equipName", "bomba", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.dialog) + " " + k.text);
        SearchRig r;
        // Every search request is refused, so a search that has a type 2 request to make also
        // makes it, and the wait spans both.
        r.http.setHandler([](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"E"}})"); });
        r.begin(true);
        // Held only after begin(), so the start is answered normally and just the search is kept
        // waiting.
        r.http.hold(true);
        if (k.localCode) r.search().localCode();
        r.searchFor(k.dialog, k.text);
        // searchFor() has already let 0.8 seconds pass with no reply, so the sign has outlasted
        // the closing of the dialog.
        EXPECT_TRUE(r.node("searchBusy").active);
        EXPECT_FALSE(r.node("searchBusy").text.empty());
        // A search ends either in the result panel or in a message, depending on its kind.
        auto found = [&r] { return r.node("panelResult").active || r.node("panelModal").active; };
        // The bound of 200 frames makes a search that never ends fail at the ASSERT below instead
        // of hanging the test.
        for (int i = 0; i < 200 && !found(); ++i) {
            EXPECT_TRUE(r.node("searchBusy").active) << "frame " << i;
            // One reply and one frame at a time, with the sign checked before each. A sign that
            // went out between the type 1 reply and the type 2 request would be caught.
            r.http.releaseNext();
            r.run(r.f.frameSeconds);
        }
        ASSERT_TRUE(found());
        // No time has run since the result appeared, so the sign must go out in that same frame.
        EXPECT_FALSE(r.node("searchBusy").active);
    }
}

}  // namespace
}  // namespace tolmo::test
