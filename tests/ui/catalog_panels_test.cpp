// The catalogue's panels of the home screen rendered offscreen and tapped as a technician would:
// the search menu, the code dialog with each of its marks, the name dialog, the results list with
// both kinds of process and its empty text, an equipment with and without its photo, the details
// in each button state and scrolled on when long, the download with its bar, and the QR scanner fed by its file picker.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adapters/zxing_qr.h"
#include "app/qt_image_decoder.h"
#include "core/home/home_search.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "fakes/fake_http.h"
#include "support/signed_in.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

constexpr const char* kApi = "https://platform.test/api";

// Status 1 is named "Active" and any other id "Inactive". `updatedAt` is left to the caller
// because the details panel's buttons depend on how it compares with the saved copy's time.
std::string revision(int id, int statusId, const char* updatedAt) {
    return R"({"id":)" + std::to_string(id) + R"(,"created_at":"2026-01-05 08:00:00","updated_at":")" + updatedAt +
           R"(","duration":"00:45:00","compliance_check":0,"sequential":1,"processes_status":{"id":)" +
           std::to_string(statusId) + R"(,"name":")" + (statusId == 1 ? "Active" : "Inactive") +
           R"("},"created_by_user":{"id":5,"name":"Carla"},"updated_by_user":{"id":6,"name":"Davi Lima"}})";
}

// `revisions` is JSON already written out, without its brackets; several would be joined with
// commas. `name` is inserted as it stands, so it must hold no quotes or backslashes. Type 1 is
// maintenance and type 2 inspection.
std::string processJson(int id, int type, const char* name, const std::string& revisions) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","customers_processes_id":"PR-)" +
           std::to_string(id) +
           R"(","certification_cycle":12,"assets":{"id":101,"name":"Bomba P-101"},"processes_types":{"id":)" +
           std::to_string(type) +
           R"(,"name":"t"},"created_by_user":{"id":3,"name":"Ana"},)"
           R"("updated_by_user":{"id":4,"name":"Bruno"},"revisions":[)" +
           revisions + "]}";
}

// Wraps members in the platform's success envelope; FakeHttp::ok then makes the HTTP reply of it.
// `members` must not be empty, because a comma is written before it and the result would not be
// valid JSON.
std::string ok(const std::string& members) {
    return R"({"result":{"type":"S"},)" + members + "}";
}

// A picture of a QR code in a file of this format, through Qt's writer (PGM and PPM too).
void writeQrPicture(const QString& path, const std::string& text) {
    ZxingQrEncoder encoder;
    Result<DecodedImage> code = encoder.encode(text, 400);
    ASSERT_TRUE(code.ok()) << code.error();
    // This QImage uses the encoder's pixels without copying them, so `code` has to live until the
    // picture is saved. No line length is given, which means rows packed at four bytes a pixel.
    QImage image(code->rgba.data(), code->width, code->height, QImage::Format_RGBA8888);
    // Saved without an alpha channel, which JPEG, PGM and PPM cannot hold. Qt picks the format
    // from the path's suffix.
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(path)) << path.toStdString();
}

class CatalogUi : public ::testing::Test {
protected:
    // http and images are declared before ui because the harness and its ports keep pointers to
    // them; in this order they are built earlier and destroyed later than ui.
    FakeHttp http;
    app::QtImageDecoder images;
    UiHarness ui{UiOptions{.online = true, .version = "4.5.6", .launchLink = {}, .http = &http}};

    // The ports, the identity and the instruction record are set before Home is loaded, so the
    // screen starts with them. Tests replace the HTTP handler afterwards, which is early enough
    // because Home has already made its own first requests by then.
    void SetUp() override {
        ui.fakes().ports.images = &images;
        http.writeRepliesTo(&ui.files());
        signIn(ui.app().ensureConfig(),
               {.language = "pt-BR", .link = kApi, .jwt = "ui-token", .user_name = "Ana Souza"});
        writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
        // A bare success without any members, enough for the requests Home makes on its own. Tests
        // that care about a reply install their own handler over this one.
        http.setHandler([](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"S"}})"); });
        ui.app().loadScreen("Home");
        ui.run(1.0);
    }

    HomeSearch& search() { return *ui.app().screen()->controller<HomeSearch>(); }
    // The module's node, not the item drawn for it; comparing the two shows whether input has
    // crossed from the window to the core. The name must exist, since the result is dereferenced.
    Node& node(const char* name) { return *ui.app().screen()->find(name); }
    // Columns place their rows when the window is drawn; a tap before that hits the old places.
    void drawn() { (void)ui.window().grabWindow(); }
    // Draws first so that the tap lands where the item is now, then runs frames for the panels'
    // transitions. Callers shorten the time when no panel changes and lengthen it to 1.2 s when a
    // reply and a new panel are awaited.
    void tapAndSettle(const char* name, double seconds = 0.9) {
        drawn();
        ui.tap(QString::fromUtf8(name));
        ui.run(seconds);
    }
    // An item that does not exist counts as not seen, so expectHidden accepts both a panel that
    // was never created and one that is merely invisible.
    bool seen(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item && seenInWindow(*item, ui.window());
    }
    void expectSeen(std::initializer_list<const char*> names) {
        for (const char* name : names) EXPECT_TRUE(seen(name)) << name << " is not fully shown";
    }
    void expectHidden(std::initializer_list<const char*> names) {
        for (const char* name : names) EXPECT_FALSE(seen(name)) << name << " shows";
    }
    void expectTarget(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_GE(windowRect(*item).height(), 48) << name;
        EXPECT_GE(windowRect(*item).width(), 48) << name;
    }
    QString textOf(const char* name) {
        QQuickItem* item = ui.item(QString::fromUtf8(name));
        return item ? item->property("text").toString() : QString();
    }
    // Types into the field as a person does: a tap gives it the focus, then the keys.
    void typeInto(const char* field, const char* text) {
        tapAndSettle(field, 0.1);
        QQuickItem* item = ui.item(QString::fromUtf8(field));
        ASSERT_NE(item, nullptr);
        // The tap should have given the focus already; this makes sure of it, because the keys
        // below go to the window and reach whichever item holds the focus.
        item->forceActiveFocus();
        // Sends one key for each byte, so the text must be plain ASCII. It adds to what the field
        // already contains.
        for (const char* c = text; *c; ++c) QTest::keyClick(&ui.window(), *c);
        ui.run(0.1);
    }
    // Looks only inside the results list and returns only items fully within the window, in the
    // order of the visual tree. That order need not be the order on screen, which is why a test
    // compares positions as well.
    std::vector<QQuickItem*> shownItems(const char* objectName) {
        std::vector<QQuickItem*> out;
        collect(ui.item(QStringLiteral("listResult")), QString::fromUtf8(objectName), out);
        return out;
    }
    // Also used while results are open, to start another search from there.
    void openSearch(const char* entry) {
        tapAndSettle("btSearch");
        tapAndSettle(entry);
    }

    // Every item of this name in the visual tree below `root`.
    static void below(QQuickItem* root, const QString& name, std::vector<QQuickItem*>& out) {
        if (!root) return;
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name) out.push_back(child);
            below(child, name, out);
        }
    }

private:
    // Checks the root as well as its descendants and keeps only what can be seen. An invisible
    // parent does not end the search; its children are tested one by one and fail on their own.
    void collect(QQuickItem* root, const QString& name, std::vector<QQuickItem*>& out) {
        if (!root) return;
        if (root->objectName() == name && seenInWindow(*root, ui.window())) out.push_back(root);
        for (QQuickItem* child : root->childItems()) collect(child, name, out);
    }
};

TEST_F(CatalogUi, SearchMenuFromTheHomeBarWithItsFourEntries) {
    tapAndSettle("btSearch");
    ui.screenshot(QStringLiteral("catalog-search-menu"));
    EXPECT_EQ(textOf("titleSearch"), QStringLiteral("Pesquisar processos"));
    expectSeen({"panelSearch", "titleSearch", "btCloseSearch", "titlePlaneCodeSearch", "textNameEquipSearch"});
    for (const char* entry : {"btQrCodeSearch", "btPlaneCodeSearch", "btNamePlaneSearch", "btNameEquipSearch"}) {
        EXPECT_TRUE(seen(entry)) << entry;
        expectTarget(entry);
    }
    tapAndSettle("btCloseSearch");
    expectSeen({"panelActivities"});
}

TEST_F(CatalogUi, CodeDialogShowsEachMarkAndTheChosenKind) {
    openSearch("btPlaneCodeSearch");
    expectSeen({"panelCode", "titleSearchCode", "inputCode", "btTolmoCode", "btLocalCode", "btSearchCode"});
    expectTarget("btSearchCode");
    expectTarget("btCloseCode");
    EXPECT_EQ(textOf("btSearchCode"), QStringLiteral("PESQUISAR"));

    // What was typed, and the marks it leaves; each screenshot shows one mark.
    const struct {
        const char* typed;
        bool empty;
        bool numeric;
        const char* shot;
    } cases[] = {{"", true, false, "catalog-code-empty"}, {"4x2", false, true, "catalog-code-numeric"}};
    // Both cases run in the same open dialog, so the second also proves that the marks of the
    // empty field go away once something is typed and searched.
    for (const auto& c : cases) {
        if (*c.typed) typeInto("inputCode", c.typed);
        tapAndSettle("btSearchCode", 0.2);
        ui.screenshot(QString::fromUtf8(c.shot));
        EXPECT_EQ(node("inputCode").text, c.typed) << "the field's text reaches the module";
        // The marks come in pairs, a sign and its text. The empty field shows the first pair;
        // "4x2", which has a letter while the TOLMO code is chosen, shows the second. Each check
        // is an equality, so a mark shown in the wrong case fails as well.
        EXPECT_EQ(seen("errorSearchCode"), c.empty) << c.typed;
        EXPECT_EQ(seen("errorEmptySearchCode"), c.empty) << c.typed;
        EXPECT_EQ(seen("errorSearchCode2"), c.numeric) << c.typed;
        EXPECT_EQ(seen("errorIntSearchCode"), c.numeric) << c.typed;
    }
    EXPECT_EQ(textOf("errorIntSearchCode"), QStringLiteral("O identificação deve ser numeral para essa pesquisa."));

    // The TOLMO code is chosen at first; a tap chooses the local code.
    expectSeen({"selectTolmoCode"});
    expectHidden({"selectLocalCode"});
    tapAndSettle("btLocalCode", 0.2);
    ui.screenshot(QStringLiteral("catalog-code-local"));
    expectSeen({"selectLocalCode"});
    expectHidden({"selectTolmoCode"});

    // Reopened, the dialog starts over: the field empty, no mark.
    tapAndSettle("btCloseCode");
    openSearch("btPlaneCodeSearch");
    // textOf gives the same empty string for a missing field, but openSearch has just brought the
    // dialog back, and Qt treats a null and an empty QString as equal.
    EXPECT_EQ(textOf("inputCode"), QString());
    expectHidden({"errorSearchCode", "errorSearchCode2"});
}

// Both entries open the same dialog and differ in its title. Searching with nothing typed keeps it
// open with its mark; it is then closed so that the next entry can be reached from the home bar.
TEST_F(CatalogUi, NameDialogServesBothNameSearches) {
    const struct {
        const char* entry;
        const char* title;
    } cases[] = {{"btNamePlaneSearch", "Pesquisar processos pelo nome"},
                 {"btNameEquipSearch", "Pesquisar processos pelo equipamento"}};
    for (const auto& c : cases) {
        openSearch(c.entry);
        EXPECT_EQ(textOf("titleSearchName"), QString::fromUtf8(c.title)) << c.entry;
        tapAndSettle("btSearchName", 0.2);
        expectSeen({"panelName", "inputName", "errorSearchName", "errorEmptySearchName", "btSearchName"});
        expectTarget("btSearchName");
        tapAndSettle("btCloseName");
    }
    ui.screenshot(QStringLiteral("catalog-name-empty"));
}

TEST_F(CatalogUi, ResultsListBothKindsThenTheEmptyText) {
    const std::string list = ok(R"("total_records":2,"processes":[)" +
                                processJson(7, 1, "Troca de selo", revision(9, 1, "2026-02-03 04:05:06")) + "," +
                                processJson(8, 2, "Inspeção da bomba", revision(3, 1, "2026-03-04 05:06:07")) + "]");
    // The full list is returned only when the request carries both the typed name and the type;
    // any other request gets zero processes. The first search thus proves that the query is built
    // properly, and "nada" later reaches the empty text through the same handler.
    http.setHandler([&](const HttpRequest& r) {
        if (r.url.find("name=selo") != std::string::npos && r.url.find("process_type_id=1") != std::string::npos)
            return FakeHttp::ok(list);
        return FakeHttp::ok(ok(R"("total_records":0,"processes":[])"));
    });
    openSearch("btNamePlaneSearch");
    typeInto("inputName", "selo");
    tapAndSettle("btSearchName", 1.2);
    ui.screenshot(QStringLiteral("catalog-results"));
    expectSeen({"panelResult", "titleResult", "btCloseResult"});
    expectHidden({"textNoProcesses"});
    const auto items = shownItems("processItem");
    ASSERT_EQ(items.size(), 2u);
    // In reply order, each with the icon of its kind.
    const char* kinds[][2] = {{"iconMaintenance", "iconInspection"}, {"iconInspection", "iconMaintenance"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_GE(windowRect(*items[i]).height(), 48);
        std::vector<QQuickItem*> icon, other;
        below(items[i], QString::fromUtf8(kinds[i][0]), icon);
        below(items[i], QString::fromUtf8(kinds[i][1]), other);
        // Both icons exist in every row and only their visibility differs, so finding exactly one
        // of each rules out a misspelt name before visibility is judged.
        ASSERT_EQ(icon.size(), 1u) << i;
        ASSERT_EQ(other.size(), 1u) << i;
        EXPECT_TRUE(icon[0]->isVisible()) << kinds[i][0];
        EXPECT_FALSE(other[0]->isVisible()) << kinds[i][1];
    }
    // The order is checked on screen, since the order in the visual tree does not prove it.
    EXPECT_LT(windowRect(*items[0]).top(), windowRect(*items[1]).top());

    openSearch("btNamePlaneSearch");
    typeInto("inputName", "nada");
    tapAndSettle("btSearchName", 1.2);
    ui.screenshot(QStringLiteral("catalog-results-empty"));
    expectSeen({"panelResult", "textNoProcesses"});
    EXPECT_TRUE(shownItems("processItem").empty());
}

// While the platform has not answered, a busy sign shows over the panels instead of nothing.
TEST_F(CatalogUi, ASearchAwaitedShowsTheBusySign) {
    // Held before the search is sent, so the request stays unanswered however many frames run.
    http.hold(true);
    openSearch("btNamePlaneSearch");
    typeInto("inputName", "selo");
    tapAndSettle("btSearchName", 1.2);
    ui.screenshot(QStringLiteral("catalog-search-busy"));
    expectSeen({"searchBusy"});
    // The sign and its label, which says what is awaited.
    std::vector<QQuickItem*> named;
    // The sign and its label share one object name, so the whole window is searched; a lookup by
    // name would return just one of them. Items without a text property add an empty string, which
    // does no harm to the search below.
    below(ui.window().contentItem(), QStringLiteral("searchBusy"), named);
    QStringList texts;
    for (QQuickItem* item : named)
        if (item->isVisible()) texts << item->property("text").toString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Buscando…"))) << texts.join(QStringLiteral("|")).toStdString();
    // Holding is switched off before the waiting replies are let go, so that a request made in
    // answer to one of them is not held in turn.
    http.hold(false);
    http.releaseAll();
    ui.run(1.2);
    expectSeen({"panelResult"});
    expectHidden({"searchBusy"});
}

TEST_F(CatalogUi, EquipmentWithItsPhotoOrThePlaceholder) {
    // Twice as wide as high, so that a stretched or cropped picture shows up in the proportions
    // checked below.
    QImage photo(800, 400, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
    }
    // The equipment list names a photo for both assets, but only p101.png is served; none.jpg
    // falls through to the 404. The second case therefore shows the placeholder after a failed
    // download, not for lack of an address.
    http.setHandler([&](const HttpRequest& r) {
        if (r.url.find("/global/assets?name=") != std::string::npos)
            return FakeHttp::ok(ok(R"("total_records":2,"assets":[{"id":101,"name":"Bomba P-101",)"
                                   R"("photo_url":"https://media.test/p101.png"},)"
                                   R"({"id":103,"name":"Redutor G-2","photo_url":"https://media.test/none.jpg"}])"));
        if (r.url == "https://media.test/p101.png") return FakeHttp::ok(png.toStdString());
        if (r.url.find("asset_id=") != std::string::npos)
            return FakeHttp::ok(ok(R"("total_records":1,"processes":[)" +
                                   processJson(7, 1, "Troca de selo", revision(9, 1, "2026-02-03 04:05:06")) + "]"));
        return FakeHttp::status(404);
    });
    openSearch("btNameEquipSearch");
    typeInto("inputName", "P");
    tapAndSettle("btSearchName", 1.2);
    ui.screenshot(QStringLiteral("catalog-equipment-list"));
    auto items = shownItems("equipmentItem");
    ASSERT_EQ(items.size(), 2u);

    const struct {
        std::size_t item;
        bool photo;
        const char* shot;
    } cases[] = {{0, true, "catalog-equipment-photo"}, {1, false, "catalog-equipment-no-photo"}};
    for (const auto& c : cases) {
        if (c.item == 1) {
            // Back to the list: the same search again.
            openSearch("btNameEquipSearch");
            typeInto("inputName", "P");
            tapAndSettle("btSearchName", 1.2);
            // The new search rebuilds the rows, so the pointers from the first list must not be
            // used again.
            items = shownItems("equipmentItem");
            ASSERT_EQ(items.size(), 2u);
        }
        drawn();
        // The rows share one object name, so the click is aimed at the centre of the chosen row
        // instead of going through a tap by name.
        QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*items[c.item]).center());
        ui.run(1.2);
        ui.screenshot(QString::fromUtf8(c.shot));
        expectSeen({"panelEquipmentResult", "titleEquipResult", "nameEquip", "frameEquip", "btEquipSearch"});
        expectTarget("btEquipSearch");
        EXPECT_EQ(textOf("nameEquip"), c.photo ? QStringLiteral("Bomba P-101") : QStringLiteral("Redutor G-2"));
        // The picture and the placeholder exclude each other; checking both catches the two
        // showing together as well as neither.
        EXPECT_EQ(seen("imageEquip"), c.photo) << c.shot;
        EXPECT_EQ(seen("noImageEquip"), !c.photo) << c.shot;
        QQuickItem* frame = ui.item(QStringLiteral("frameEquip"));
        ASSERT_NE(frame, nullptr);
        if (c.photo) {
            // Fitted into the frame with its proportions: as wide as the frame, half as high.
            const QRect picture = windowRect(*ui.item(QStringLiteral("imageEquip")));
            EXPECT_TRUE(windowRect(*frame).contains(picture));
            // 800 / 400 is 2.0. The tolerance covers the rounding of the window rectangle to whole
            // pixels, as do the 3 pixels allowed on the width.
            EXPECT_NEAR(double(picture.width()) / picture.height(), 2.0, 0.05);
            EXPECT_NEAR(picture.width(), windowRect(*frame).width(), 3);
        } else {
            // The frame takes the placeholder's height.
            EXPECT_LT(frame->height(), 600);
        }
    }
    // Its button lists the asset's processes.
    tapAndSettle("btEquipSearch", 1.2);
    expectSeen({"panelResult"});
    EXPECT_EQ(shownItems("processItem").size(), 1u);
}

TEST_F(CatalogUi, DetailsInEachButtonState) {
    // The copy on disk has the same revision id 3 and the same update time as the platform's reply
    // for process 8 below. That match is what makes the panel offer to execute it rather than to
    // download it.
    ProcessSave saved;
    saved.processId = 8;
    saved.processName = "Inspeção salva";
    saved.processProcessesTypesId = 2;
    saved.processRevisionsId = 3;
    saved.processRevisionsUpdatedAt = "2026-03-04 05:06:07";
    saved.processRevisionsCreatedAt = "2026-01-05 08:00:00";
    saved.processAssetsName = "Bomba P-101";
    saved.jsonDiagram = "{}";
    saved.jsonSteps = "{}";
    writeSavedProcess(ui.files(), saved);
    // Each process is matched with process_type_id=1, the type asked for in the request, even
    // though the reply for process 8 says type 2. The title of its checked case follows the
    // request.
    http.setHandler([&](const HttpRequest& r) {
        if (r.url.find("/processes/7?process_type_id=1") != std::string::npos)
            return FakeHttp::ok(
                ok(R"("process":)" + processJson(7, 1, "Troca de selo", revision(9, 1, "2026-02-03 04:05:06"))));
        if (r.url.find("/processes/8?process_type_id=1") != std::string::npos)
            return FakeHttp::ok(
                ok(R"("process":)" + processJson(8, 2, "Inspeção salva", revision(3, 1, "2026-03-04 05:06:07"))));
        if (r.url.find("/processes/9?process_type_id=1") != std::string::npos)
            return FakeHttp::ok(
                ok(R"("process":)" + processJson(9, 1, "Processo arquivado", revision(4, 2, "2026-02-03 04:05:06"))));
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    });
    // The process, whether the platform is asked, and what the panel then offers.
    const struct {
        std::int32_t id;
        bool checkUpdate;
        bool download, execute, note;
        const char* title;
        const char* shot;
    } cases[] = {
        {7, true, true, false, false, "Processo de manutenção", "catalog-details-download"},
        {8, true, false, true, false, "Processo de manutenção", "catalog-details-execute"},
        {9, true, false, false, true, "Processo de manutenção", "catalog-details-not-active"},
        // The saved copy on its own is titled by its own type.
        {8, false, false, true, false, "Processo de inspeção", "catalog-details-saved"},
    };
    for (const auto& c : cases) {
        // Calls the module directly, as a chosen row or a scanned code would lead there, so that
        // each state starts without a search. The cases follow one another on the same panel, so
        // what one shows must be cleared by the next.
        search().btProcess(c.id, c.checkUpdate);
        ui.run(1.2);
        ui.screenshot(QString::fromUtf8(c.shot));
        expectSeen({"panelResume", "titleResume", "textIdProcess", "textPlaneName", "textStatus", "btCloseResume"});
        EXPECT_EQ(textOf("titleResume"), QString::fromUtf8(c.title)) << c.shot;
        EXPECT_EQ(textOf("textIdProcess"), QString::number(c.id)) << c.shot;
        EXPECT_EQ(seen("btDownloadResume"), c.download) << c.shot;
        EXPECT_EQ(seen("btExecuteResume"), c.execute) << c.shot;
        EXPECT_EQ(seen("textOverButtonsResume"), c.note) << c.shot;
        if (c.download) expectTarget("btDownloadResume");
        if (c.execute) expectTarget("btExecuteResume");
    }
}

// Long texts push the last rows of the details below the fixed button: a cue over the rows' foot
// says so and scrolls them on; at the end every row is clear of the button and the cue is gone.
TEST_F(CatalogUi, DetailsLongerThanThePanelScrollOnWithACue) {
    const std::string name =
        "Inspeção trimestral da bomba centrífuga de recalque P-101: vedação, mancais, acoplamento, alinhamento e "
        "vibração do eixo";
    http.setHandler([&](const HttpRequest& r) {
        if (r.url.find("/processes/7?") != std::string::npos)
            return FakeHttp::ok(
                ok(R"("process":)" + processJson(7, 1, name.c_str(), revision(9, 1, "2026-02-03 04:05:06"))));
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    });
    search().btProcess(7, true);
    ui.run(1.2);
    ui.screenshot(QStringLiteral("catalog-details-long"));
    QQuickItem* panel = ui.item(QStringLiteral("panelResume"));
    QQuickItem* button = ui.item(QStringLiteral("btDownloadResume"));
    QQuickItem* last = ui.item(QStringLiteral("textStatus"));
    ASSERT_TRUE(panel && button && last);
    // A precondition of the test: if the last row already ended above the button there would be
    // nothing to scroll, and the checks below would pass without proving anything.
    ASSERT_GT(windowRect(*last).bottom(), windowRect(*button).top()) << "the texts are not long enough";
    std::vector<QQuickItem*> cues;
    below(panel, QStringLiteral("moreBelow"), cues);
    ASSERT_EQ(cues.size(), 1u);
    QQuickItem* cue = cues.front();
    EXPECT_TRUE(seenInWindow(*cue, ui.window())) << "nothing says more lies below";
    // The cue's parent holds a reference to the view it scrolls; that view is read here for its
    // position and heights.
    QQuickItem* flick = cue->parentItem()->property("flick").value<QQuickItem*>();
    ASSERT_NE(flick, nullptr);
    // Taps until the cue disappears, six times at most, so that a cue that never goes away ends in
    // the expectation below and not in an endless loop.
    for (int taps = 0; taps < 6 && seenInWindow(*cue, ui.window()); ++taps) {
        const double room = flick->property("contentHeight").toDouble() - flick->height();
        // One tap scrolls by 80% of the view's height but not past the end. With a view 500 high
        // and contents of 700, room is 200 and the step would be 400, so a single tap goes to 200.
        // The target is worked out before the click, while contentY still has its old value.
        const double to = std::min(flick->property("contentY").toDouble() + flick->height() * 0.8, room);
        drawn();
        QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*cue).center());
        // The cue's scroll is an animation of the window's own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(flick->property("contentY").toDouble() - to) < 0.5; }));
        // Lets the app's frames run after the scroll, so that the cue's visibility is up to date
        // when the loop tests it again.
        ui.run(0.1);
    }
    EXPECT_FALSE(seenInWindow(*cue, ui.window())) << "the cue stays at the end";
    for (const char* row : {"textDateUpdate", "textDuration", "textStatus"}) {
        QQuickItem* item = ui.item(QString::fromUtf8(row));
        ASSERT_NE(item, nullptr) << row;
        EXPECT_LT(windowRect(*item).bottom(), windowRect(*button).top()) << row << " is under the button";
    }
    ui.screenshot(QStringLiteral("catalog-details-long-end"));
}

TEST_F(CatalogUi, DownloadPanelShowsTheWholeDownloadAndCanBeCancelled) {
    // One step with a single medium, so the download consists of three requests: the diagram, the
    // steps and c1.jpg. The count of "0 / 1" below is that of the media alone.
    const std::string steps = ok(R"("total_records":1,"steps":[{"id":"b","steps_type":"begin","helps":[],)"
                                 R"("contents":[{"id":"c1","type":"I","url":"https://media.test/c1.jpg"}]}])");
    http.setHandler([&](const HttpRequest& r) {
        if (r.url.find("/processes/7?process_type_id=1") != std::string::npos)
            return FakeHttp::ok(
                ok(R"("process":)" + processJson(7, 1, "Troca de selo", revision(9, 1, "2026-02-03 04:05:06"))));
        if (r.url.find("/diagram") != std::string::npos) return FakeHttp::ok(ok(R"("diagram":{"steps":[]})"));
        if (r.url.find("/steps") != std::string::npos) return FakeHttp::ok(steps);
        if (r.url == "https://media.test/c1.jpg") return FakeHttp::ok("\xFF\xD8\xFF jpeg");
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    });
    search().btProcess(7, true);
    ui.run(1.2);
    ASSERT_TRUE(seen("btDownloadResume"));
    // Held only now, after the details have been answered, so that the requests of the download
    // itself can be released one at a time.
    http.hold(true);
    tapAndSettle("btDownloadResume", 0.2);
    // The diagram and the steps arrive; the medium's transfer runs, 60% received.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(http.releaseNext());
        ui.run(0.1);
    }
    // With the diagram and the steps delivered, the request in progress is the medium's. Its
    // fraction is set by hand, because the held request makes no progress of its own.
    ASSERT_NE(search().downloadState().currentRequest, nullptr);
    search().downloadState().currentRequest->fraction = 0.6;
    ui.run(0.2);
    ui.screenshot(QStringLiteral("catalog-download"));
    expectSeen({"panelDownload", "titleDownloadProcess", "progressDownload"});
    EXPECT_EQ(textOf("titleDownloadProcess"), QStringLiteral("Fazendo download do processo"));
    EXPECT_NEAR(ui.item(QStringLiteral("progressDownload"))->property("position").toDouble(), 0.6, 0.01);
    expectSeen({"textDownloadCount", "btCancelDownload"});
    // Only the start is compared: no medium finished out of one. What follows the dot is left
    // open.
    EXPECT_TRUE(textOf("textDownloadCount").startsWith(QStringLiteral("0 / 1 · ")))
        << textOf("textDownloadCount").toStdString();
    EXPECT_EQ(textOf("btCancelDownload"), QStringLiteral("CANCELAR"));
    expectTarget("btCancelDownload");

    // Cancel closes the panel and leaves nothing; Download is there again.
    tapAndSettle("btCancelDownload", 0.5);
    expectHidden({"panelDownload"});
    expectSeen({"btDownloadResume"});
    EXPECT_FALSE(ui.files().exists("/process/7.kro"));
    // Lets go of the transfer that was still held when the download was cancelled, so that its
    // reply is not mixed up with the requests of the second attempt.
    http.releaseAll();
    ui.run(0.2);

    tapAndSettle("btDownloadResume", 0.2);
    // Replies flow freely from here: releaseAll delivers what is already waiting, and the requests
    // that follow from it are answered as they are made.
    http.hold(false);
    http.releaseAll();
    ui.run(1.0);
    expectHidden({"panelDownload", "btDownloadResume"});
    expectSeen({"btExecuteResume"});
    // The saved process file is there once the download has completed, whereas the cancelled
    // attempt above left none.
    EXPECT_TRUE(ui.files().exists("/process/7.kro"));
}

// Takes the picker's path from a picture without a code to one with a code, and ends at the copy
// saved here. Process 5 is on disk before the scan, so the platform need not be asked for it.
TEST_F(CatalogUi, ScannerPicksAPictureOfTheCodeOnADeviceWithoutACamera) {
    ProcessSave saved;
    saved.processId = 5;
    saved.processName = "Bomba P-5";
    saved.processProcessesTypesId = 1;
    saved.jsonDiagram = "{}";
    saved.jsonSteps = "{}";
    writeSavedProcess(ui.files(), saved);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The code holds JSON with a type and an id; the id has to be that of the saved process above
    // for the result to be found.
    writeQrPicture(folder.filePath(QStringLiteral("processo-5.png")), R"({"type":"processes","id":5})");
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(folder.filePath(QStringLiteral("branco.jpg"))));
    ui.qrScanner().setPickFolder(folder.path());
    // Whether a camera exists depends on the machine running the test, and with one the picker's
    // items would be missing, so the test is skipped rather than failed.
    if (ui.qrScanner().hasCamera()) GTEST_SKIP() << "this machine has a camera: the picker does not show";

    openSearch("btQrCodeSearch");
    ASSERT_TRUE(ui.qrScanner().scanning());
    ui.run(0.5);
    ui.screenshot(QStringLiteral("catalog-scanner"));
    expectSeen({"panelQrCode", "titleQrCodeScanner", "btCloseQrCode", "qrPreview", "qrPicker", "qrInfo",
                "textQrCodeScanner", "btCloseQrcodeInfo"});
    expectHidden({"panelHome", "textQrCodeNoCode"});
    expectTarget("btCloseQrcodeInfo");

    // The picker's rows, by file name.
    const auto tapEntry = [&](const QString& name) {
        drawn();
        std::vector<QQuickItem*> labels;
        below(ui.item(QStringLiteral("pickerList")), QStringLiteral("pickerEntryName"), labels);
        for (QQuickItem* label : labels)
            if (label->property("text").toString() == name) {
                QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*label).center());
                return true;
            }
        return false;
    };
    // The folder is listed on a thread of its own.
    bool listed = false;
    // Waits in real time for the listing thread, 150 turns of 20 ms or about 3 seconds, and runs
    // one frame each turn so that the app takes in the result. The condition itself does the tap,
    // so the loop ends with the picture already picked.
    for (int i = 0; i < 150 && !(listed = tapEntry(QStringLiteral("branco.jpg"))); ++i) {
        QTest::qWait(20);
        ui.run(1.0 / 60);
    }
    ASSERT_TRUE(listed) << "the picker does not list the picture";
    ASSERT_TRUE(ui.runUntil([&] { return seen("textQrCodeNoCode"); }, 5.0)) << "a picture without a code says so";
    ui.screenshot(QStringLiteral("catalog-scanner-no-code"));
    EXPECT_TRUE(ui.qrScanner().scanning()) << "the scanner stays open for another picture";

    ASSERT_TRUE(tapEntry(QStringLiteral("processo-5.png")));
    // The panel of results replaces the scanner once the code is read; the further half second
    // lets the change of panels finish before what is hidden is checked.
    ASSERT_TRUE(ui.runUntil([&] { return seen("panelResult"); }, 5.0));
    ui.run(0.5);
    EXPECT_FALSE(ui.qrScanner().scanning());
    expectHidden({"panelQrCode"});
    const auto items = shownItems("processItem");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(http.requests().empty() ||
                std::none_of(http.requests().begin(), http.requests().end(),
                             [](const HttpRequest& r) { return r.url.find("/processes/5") != std::string::npos; }))
        << "the saved copy is found without asking the platform";
}

TEST_F(CatalogUi, ScannerDecodesEachPictureFormatOffTheFrameThread) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::string> seenTexts;
    for (const char* format : {"png", "jpg", "pgm", "ppm"}) {
        const QString path = folder.filePath(QStringLiteral("code.%1").arg(QString::fromUtf8(format)));
        // The text names its format, so a result left over from the previous round could not pass
        // for this one.
        const std::string text = std::string("code in ") + format;
        writeQrPicture(path, text);
        std::string got;
        ui.qrScanner().start([&got](const std::string& t) { got = t; });
        ui.qrScanner().pick(QUrl::fromLocalFile(path));
        // Checked straight after pick(), with no frame in between: the callback must not run
        // inside the call. The text then has to arrive while runUntil runs the frames.
        EXPECT_TRUE(got.empty()) << "handed over at a later frame, not from the tap";
        ASSERT_TRUE(ui.runUntil([&] { return !got.empty(); }, 5.0)) << format;
        EXPECT_EQ(got, text) << format;
        // Stopped within the round because the callback refers to `got`, which ends with it.
        ui.qrScanner().stop();
    }
    // A result of an earlier opening is dropped.
    std::string late;
    const QString path = folder.filePath(QStringLiteral("code.png"));
    // Reuses the PNG written in the loop. The scanner is stopped and started again before any
    // frame runs, so the first picture's result can only turn up during the second opening.
    ui.qrScanner().start([&late](const std::string& t) { late = t; });
    ui.qrScanner().pick(QUrl::fromLocalFile(path));
    ui.qrScanner().stop();
    // The prefix tells which callback was reached: "code in png" would mean the first one was
    // still called, "second code in png" that the old result went to the new one. Either would
    // make `late` non-empty.
    ui.qrScanner().start([&late](const std::string& t) { late = "second " + t; });
    ui.run(1.0);
    EXPECT_EQ(late, std::string()) << "the first opening's picture reached the second";
    ui.qrScanner().stop();
}

// The close button in the scanner's information must end the scan as well as leave the panel;
// otherwise the scanner would go on behind the activities.
TEST_F(CatalogUi, ScannerInformationCloseLandsOnTheActivities) {
    openSearch("btQrCodeSearch");
    ui.run(0.5);
    tapAndSettle("btCloseQrcodeInfo", 1.0);
    EXPECT_FALSE(ui.qrScanner().scanning());
    expectHidden({"panelQrCode"});
    expectSeen({"panelActivities"});
}

}  // namespace
}  // namespace tolmo::test
