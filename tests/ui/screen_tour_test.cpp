// A tour of every screen and panel a technician reaches, in each language, with long names, long
// authors and long platform messages: each stage is saved as
// <build>/screenshots/tour/<language>/<NN>-<stage>.png to be looked at, and audited as every UI-test
// screenshot is (each control big enough for a glove, named). Beyond reaching each stage it asserts
// little: its value is the pictures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adapters/zxing_qr.h"
#include "app/qt_image_decoder.h"
#include "core/api/platform_client.h"
#include "core/engine/dynamic_content.h"
#include "core/home/home_search.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "fakes/fake_archive_writer.h"
#include "fakes/fake_free_space.h"
#include "fakes/fake_http.h"
#include "fakes/fake_preferences.h"
#include "support/revision_fixture.h"
#include "support/signed_in.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Drives the real screens through a test harness with long texts in three languages, saving
// numbered pictures along the way. The tests share no state: each builds its own harness, fakes
// for the outside world and a Stages helper that taps, types and takes the pictures. The intro
// test starts the application afresh per situation, while the home and catalogue tests sign in,
// write records and script the platform's answers before loading the Home screen. The process test
// hands its work to ProcessTour, which loads a revision from the fixtures, answers whatever the
// step in view asks and moves on until the end step. Order matters throughout: fakes and files are
// set before the screen that reads them, and the window is drawn before a tap works out where to
// land.
constexpr const char* kApi = "https://platform.test/api";

// What the tour writes in each language: names near the longest a platform sends.
struct TourLanguage {
    const char* code;   // the session's language
    const char* texts;  // its folder of the long-text revision
    // The button goes round Portuguese, English, Spanish, so English needs one tap and Spanish
    // two. A change to that order on the intro must be followed here, or the pictures land in the
    // wrong language's folder.
    int introTaps;      // taps on the intro's language button from Portuguese
    const char* user;
    const char* customer;
    const char* names[3];
    const char* author;
    const char* equipment[2];
    const char* refusal;  // a platform's answer refusing a record or a search
};

// These texts are pasted unescaped into JSON strings and into a launch link, so a double quote or
// backslash added here would break the scripted answers. The folder in the second member may
// differ from the language code, as en and en-US do.
const TourLanguage kLanguages[] = {
    {"pt-BR",
     "pt-BR",
     0,
     "Ana Beatriz Nascimento Gonçalves",
     "Companhia de Saneamento e Energia do Vale do São Francisco",
     {"Inspeção trimestral da bomba centrífuga de recalque P-101: vedação, mancais, acoplamento, alinhamento e "
      "vibração do eixo",
      "Manutenção preventiva do compressor de ar C-7 da subestação norte, com troca de óleo, filtros, correias e "
      "válvula de alívio",
      "Calibração anual dos manômetros e termômetros da linha de vapor da caldeira B-2, conforme o plano de "
      "confiabilidade da área"},
     "Maria Conceição de Albuquerque Figueiredo e Vasconcelos Júnior",
     {"Bomba centrífuga de recalque P-101 da estação de tratamento de água norte",
      "Redutor de velocidade G-2 da esteira transportadora de minério"},
     "A revisão 3 deste processo não está mais ativa na plataforma. Peça ao responsável pela área que publique uma "
     "nova revisão e sincronize de novo antes de executar."},
    {"es-419",
     "es-419",
     2,
     "María Fernanda Gutiérrez Peña",
     "Compañía de Saneamiento y Energía del Valle de Río Grande",
     {"Inspección trimestral de la bomba centrífuga de impulsión P-101: sellos, cojinetes, acople, alineación y "
      "vibración del eje",
      "Mantenimiento preventivo del compresor de aire C-7 de la subestación norte, con cambio de aceite, filtros, "
      "correas y válvula",
      "Calibración anual de los manómetros y termómetros de la línea de vapor de la caldera B-2, según el plan de "
      "confiabilidad"},
     "María José Fernández de Córdoba y Santamaría Ibáñez Peñaloza",
     {"Bomba centrífuga de impulsión P-101 de la planta de tratamiento de agua norte",
      "Reductor de velocidad G-2 de la cinta transportadora de mineral"},
     "La revisión 3 de este proceso ya no está activa en la plataforma. Pida al responsable del área que publique "
     "una nueva revisión y sincronice de nuevo antes de ejecutar."},
    {"en-US",
     "en",
     1,
     "Alexandra Whitfield-Carrington",
     "Northern Water, Power and Sanitation Utilities Company Ltd",
     {"Quarterly inspection of the centrifugal booster pump P-101: seal, bearings, coupling, shaft alignment and "
      "vibration levels",
      "Preventive maintenance of air compressor C-7 at the north substation, with oil change, filters, belts and its "
      "relief valve",
      "Yearly calibration of the pressure gauges and thermometers on the boiler B-2 steam line, as the site's "
      "reliability plan asks"},
     "Bartholomew Alexander Montgomery-Fitzwilliam of the Northern Sites",
     {"Centrifugal booster pump P-101 of the northern water treatment plant",
      "Speed reducer G-2 of the ore conveyor belt at the loading yard"},
     "Revision 3 of this process is no longer active on the platform. Ask the person in charge of the area to "
     "publish a new revision and synchronise again before running it."},
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes instead of the language.
void PrintTo(const TourLanguage& l, std::ostream* os) {
    *os << l.code;
}

// The literals hold accented letters, so they must be read as UTF-8 to match object names, file
// names and texts on the screen.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

// A null item gives an empty text, so callers can compare without checking first.
QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString();
}

// Walks the visual tree depth first, the root included, and appends matches to out without
// clearing it. Hidden and scrolled-away items are found too, so callers filter by visibility
// themselves. A null root adds nothing, which lets a failed lookup be passed straight in.
void findAllBelow(QQuickItem* root, const QString& objectName, std::vector<QQuickItem*>& out) {
    if (!root) return;
    if (root->objectName() == objectName) out.push_back(root);
    for (QQuickItem* child : root->childItems()) findAllBelow(child, objectName, out);
}

// A JSON string's inside: the tour's texts hold no quote or backslash but apostrophes.
std::string revision(int id, int statusId, const std::string& author) {
    // Builds one revision object in which the same long author is both creator and updater, so
    // both lines of a details panel are put under strain. The result has no trailing comma and is
    // placed inside an array by the caller.
    return R"({"id":)" + std::to_string(id) +
           R"(,"created_at":"2026-01-05 08:00:00","updated_at":"2026-02-03 04:05:06",)"
           R"("duration":"01:45:00","compliance_check":0,"sequential":1,"processes_status":{"id":)" +
           std::to_string(statusId) + R"(,"name":"Active"},"created_by_user":{"id":5,"name":")" + author +
           R"("},"updated_by_user":{"id":6,"name":")" + author + R"("}})";
}

std::string processJson(int id, int type, const std::string& name, const std::string& equipment,
                        const std::string& author) {
    // The code shown to the user is derived from the id: 7 becomes PR-7-2026-NORTE. The process
    // carries a single revision, number 9 with status 1, and the author is repeated for the
    // process and for its revision.
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","customers_processes_id":"PR-)" +
           std::to_string(id) + R"(-2026-NORTE","certification_cycle":12,"assets":{"id":101,"name":")" + equipment +
           R"("},"processes_types":{"id":)" + std::to_string(type) +
           R"(,"name":"t"},"created_by_user":{"id":3,"name":")" + author + R"("},"updated_by_user":{"id":4,"name":")" +
           author + R"("},"revisions":[)" + revision(9, 1, author) + "]}";
}

std::string ok(const std::string& members) {
    // The members go in without surrounding braces and must not be empty, because the comma before
    // them is fixed and would then leave invalid JSON. Plain successes are therefore written out
    // in full in the handlers.
    return R"({"result":{"type":"S"},)" + members + "}";
}

std::string refused(const std::string& description) {
    // The refusal lives in the body: the handlers still send it with FakeHttp::ok, so the screens
    // meet a request that went through but was answered with type E and a description.
    return R"({"result":{"type":"E","description":")" + description + R"("}})";
}

// The stages of one harness, numbered in the language's folder.
class Stages {
public:
    // Both arguments are kept by reference, so the harness and the language must outlive this
    // object. The language's folder is made here, before the first picture is saved into it.
    Stages(UiHarness& ui, const TourLanguage& language) : ui(ui), language_(language) {
        QDir(QStringLiteral(TOLMO_BUILD_DIR "/screenshots")).mkpath(folder());
    }

    QString folder() const { return QStringLiteral("tour/%1").arg(q(language_.code)); }
    void shot(int number, const char* stage) {
        // The number is padded to two digits so that a folder sorted by name follows the tour:
        // number 1 with intro-clip in Portuguese gives tour/pt-BR/01-intro-clip.
        ui.screenshot(QStringLiteral("%1/%2-%3").arg(folder()).arg(number, 2, 10, QLatin1Char('0')).arg(q(stage)));
    }
    // Columns place their rows when the window is drawn; a tap before that hits the old places.
    void drawn() { (void)ui.window().grabWindow(); }
    // Fails when the item cannot be seen, instead of clicking on whatever covers its place. The
    // assertion leaves this helper but not the calling test, so later stages still run and a
    // single broken control may be followed by further failures. The seconds let panels finish
    // opening before the next picture.
    void tap(const char* name, double seconds = 0.9) {
        drawn();
        ASSERT_TRUE(seen(name)) << name << " cannot be reached";
        ui.tap(q(name));
        ui.run(seconds);
    }
    // For rows that share one object name, where a lookup by name could not choose between them.
    // The click goes through the window at the item's centre, so it meets the same hit testing as
    // a finger's tap.
    void tapItem(QQuickItem* item, double seconds = 0.9) {
        ASSERT_NE(item, nullptr);
        drawn();
        QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*item).center());
        ui.run(seconds);
    }
    bool seen(const char* name) {
        QQuickItem* item = ui.item(q(name));
        return item && seenInWindow(*item, ui.window());
    }
    // Uses EXPECT, so one missing control neither hides the others from the report nor stops the
    // tour from taking its remaining pictures.
    void expectSeen(std::initializer_list<const char*> names) {
        for (const char* name : names) EXPECT_TRUE(seen(name)) << name << " is not fully shown";
    }
    // Types into the field as a person does: a tap gives it the focus, then the keys.
    void typeInto(const char* field, const char* text) {
        // The focus is also forced after the tap, so the keys reach this field even if the tap
        // left the focus elsewhere. Text is sent byte by byte, so it must be plain ASCII: an
        // accented letter would arrive as two wrong keys.
        tap(field, 0.1);
        QQuickItem* item = ui.item(q(field));
        ASSERT_NE(item, nullptr);
        item->forceActiveFocus();
        for (const char* c = text; *c; ++c) QTest::keyClick(&ui.window(), *c);
        ui.run(0.1);
    }
    // The shown items of this name below a list.
    std::vector<QQuickItem*> shownIn(const char* list, const char* name) {
        // Rows outside the window are left out, so a count taken from this is what the user sees
        // and not the length of the model. An unknown list gives an empty result.
        std::vector<QQuickItem*> all, out;
        findAllBelow(ui.item(q(list)), q(name), all);
        for (QQuickItem* i : all)
            if (seenInWindow(*i, ui.window())) out.push_back(i);
        return out;
    }

    UiHarness& ui;

private:
    const TourLanguage& language_;
};

// Holds no state of its own. Its four tests run once per entry of kLanguages, making twelve runs.
class ScreenTour : public ::testing::TestWithParam<TourLanguage> {};

// Three launches, each in its own block so that one harness is gone before the next begins:
// online, offline, and opened by a link whose jump to the other application fails. Each starts in
// Portuguese again, so the language taps are repeated.
TEST_P(ScreenTour, IntroPanels) {
    const TourLanguage& l = GetParam();
    const auto toLanguage = [&](Stages& s, const char* button) {
        for (int i = 0; i < l.introTaps; ++i) s.tap(button, 0.5);
    };
    {
        UiHarness ui;
        Stages s(ui, l);
        ui.run(1.0);
        s.shot(1, "intro-clip");
        // With the first second already run, this reaches 3.6 seconds, the same wait the two later
        // launches take in one go before their panels are used.
        ui.run(2.6);
        toLanguage(s, "btLanguage");
        s.shot(2, "intro-identification");
        s.expectSeen({"panelModal", "titleModal", "textModal", "btLogin", "btLanguage"});
    }
    {
        UiOptions offline;
        offline.online = false;
        UiHarness ui(offline);
        Stages s(ui, l);
        ui.run(3.6);
        // Offline, the tour finds panelLogin in place of panelModal, and that panel has a language
        // button of its own.
        toLanguage(s, "btLanguageModule");
        s.shot(3, "intro-offline");
        s.expectSeen({"panelLogin", "titleLogin", "textLogin", "btCloseLogin"});
    }
    {
        UiOptions launched;
        launched.launchLink = std::string("tolmoconstruction://mylink?customer_name=") + l.customer;
        UiHarness ui(launched);
        Stages s(ui, l);
        ui.run(3.6);
        toLanguage(s, "btLanguage");
        // The harness's own tap is used because Stages::tap would run another 0.9 seconds before
        // returning, and the launcher has to be told to fail before those frames.
        ui.tap(QStringLiteral("btLogin"));
        ASSERT_TRUE(ui.launcher().failNext("no handler for tolmologin"));
        ui.run(1.0);
        // The problem panel opens in Portuguese; its own button turns it to the tour's language.
        toLanguage(s, "btLanguageModule");
        s.shot(4, "intro-not-installed");
        s.expectSeen({"panelLogin", "titleLogin", "textLogin"});
    }
}

// A saved process with a long name and author.
ProcessSave savedProcess(std::int32_t id, std::int32_t type, const TourLanguage& l, int name) {
    // The name argument picks one of the language's three process names and is not checked, so it
    // must be 0, 1 or 2.
    ProcessSave s;
    s.processId = id;
    s.processName = l.names[name];
    s.processProcessesTypesId = type;
    s.processAssetsName = l.equipment[0];
    s.processRevisionsId = 3;
    s.processRevisionsUpdatedByUserName = l.author;
    s.processRevisionsCreatedByUserName = l.author;
    s.processRevisionsUpdatedAt = "2026-02-01 10:11:12.000";
    s.processRevisionsCreatedAt = "2026-01-05 08:00:00";
    s.processRevisionsProcessesStatusId = 1;
    // The tests that write these records list them, show their details or offer to delete them but
    // do not run them, so empty objects are enough for the diagram and the steps.
    s.jsonDiagram = "{}";
    s.jsonSteps = "{}";
    return s;
}

// Walks the Home screen from nothing to send, through refused and successful synchronisation, to
// its menus and lists. The stages build on one another: the runs written for the failure are the
// ones exported and later sent. The fakes are declared before the harness, so they are destroyed
// after it and its pointers to them stay valid.
TEST_P(ScreenTour, HomeSide) {
    const TourLanguage& l = GetParam();
    FakeHttp http;
    // The handler captures this by reference, so clearing it halfway through turns the platform
    // from refusing to accepting without a new handler.
    bool refuse = true;
    ZxingQrEncoder encoder;
    FakeArchiveWriter archives;
    UiHarness ui{UiOptions{.online = true, .version = "4.5.6", .launchLink = {}, .http = &http}};
    Stages s(ui, l);
    ui.fakes().ports.qrEncoder = &encoder;
    ui.fakes().ports.archives = &archives;
    // A day of the runs below, so that the export's name and "all sent" tell a real time.
    ui.fakes().wall.set(2026, 3, 1, 17, 42, 0);
    http.setHandler([&](const HttpRequest& r) {
        const bool post = r.url.find("/synchronize_processes_log") != std::string::npos;
        // Only the synchronisation of run records is refused. Other requests get a bare success
        // even while refuse is set, so the failure shown comes from the records and not from some
        // earlier call.
        return FakeHttp::ok(post && refuse ? refused(l.refusal) : std::string(R"({"result":{"type":"S"}})"));
    });
    Config& c = signIn(
        ui.app().ensureConfig(),
        {.language = l.code, .link = kApi, .jwt = "tour-token", .user_name = l.user, .customer_name = l.customer});
    c.modules = "10,2,6";
    c.session_id = "6f1c2a9e-3b7d-4c1e-9a55-0d2f6e8b7c41";
    writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
    // Ids 5, 15 and 25 have types 1, 2 and 3, one process of each type. The execute list is later
    // expected to show exactly these three.
    writeSavedProcess(ui.files(), savedProcess(5, 1, l, 0));
    writeSavedProcess(ui.files(), savedProcess(15, 2, l, 1));
    writeSavedProcess(ui.files(), savedProcess(25, 3, l, 2));

    // Nothing to send.
    ui.app().loadScreen("Home");
    ui.run(1.0);
    s.shot(10, "home-activities");
    s.expectSeen({"header", "textHome", "panelActivities", "iconBar"});

    // Two runs on the device; the platform refuses them with a long answer.
    const auto store = [&](const std::string& name, const std::string& run, const std::string& json) {
        writeRecordFile(ui.files(), std::string(kLogsDir) + "/" + name + kRecordExtension,
                        LogSave{run, 5, 3, json, "Normal"});
    };
    // Each run gets a header and two steps in files of their own. RUN-1 gives RUN-1h, RUN-1s1 and
    // RUN-1s2, with the steps stamped 09:01:12 and 09:02:12, so six records wait in total.
    for (const char* run : {"RUN-1", "RUN-2"}) {
        const std::string r = run;
        store(r + "h", r,
              R"({"log_type":"header","id":")" + r + R"(","content":{"processes_id":5,"processes_name":")" +
                  l.names[0] + R"(","created_at":"2026-03-01 09:00:00.000"}})");
        for (int i = 1; i <= 2; ++i)
            store(r + "s" + std::to_string(i), r,
                  R"({"log_type":"step","id":")" + r + R"(","logs_step":{"id":"s","name":")" + l.names[2] +
                      R"(","updated_at":"2026-03-01 09:0)" + std::to_string(i) + R"(:12.000","evidences":[]}})");
    }
    // Loading Home again with records on the device is enough to bring up the failure: btSync is
    // not tapped before the error is expected.
    ui.app().loadScreen("Home");
    ui.run(1.5);
    s.shot(11, "home-sync-failed");
    s.expectSeen({"btSync", "textSyncError"});

    // The records waiting, then their export.
    s.tap("btPending", 0.6);
    s.shot(12, "pending");
    s.expectSeen({"titlePending", "btExportPending", "btClosePending"});
    s.tap("btExportPending", 0.6);
    // A fresh folder keeps the picker's list the same on any machine. The nested and accented
    // names give it something realistic to draw.
    TempDir where;
    QDir(QString::fromStdString(where.str())).mkpath(QStringLiteral("cartão-sd/suporte técnico/registros de campo"));
    QDir(QString::fromStdString(where.str())).mkpath(QStringLiteral("documentos"));
    QQuickItem* picker = ui.item(QStringLiteral("exportFolderPicker"));
    ASSERT_NE(picker, nullptr);
    // Sets the picker's folder directly, so the test does not depend on where it would open by
    // itself.
    picker->setProperty("folder", QUrl::fromLocalFile(QString::fromStdString(where.str())));
    ui.run(0.5);
    s.shot(13, "export-folder");
    s.expectSeen({"titleExportFolder", "btExportHere"});
    s.tap("btExportHere", 0.6);
    // The fake only notes the request, so the test finishes the export itself with succeed, giving
    // the path made of the chosen folder and the requested name. Without that call the panel would
    // have no written file to report.
    ASSERT_EQ(archives.requests.size(), 1u);
    archives.succeed(ui.files(), where.str() + "/" + archives.requests[0].name);
    ui.run(0.3);
    s.shot(14, "export-written");
    s.expectSeen({"exportStatus"});
    s.tap("btClosePending", 0.6);

    // A pass under way, then everything sent.
    refuse = false;
    // Replies are held so the pass can be caught midway: one is released and the next remains
    // waiting while the picture is taken. Without the hold the pass could finish before the busy
    // sign is drawn.
    http.hold(true);
    s.tap("btSync", 0.3);
    ASSERT_TRUE(http.releaseNext());
    ui.run(0.3);
    s.shot(15, "home-sync-busy");
    s.expectSeen({"btSync", "progressSync"});
    // Holding ends before the waiting replies are released, so requests that the pass sends in
    // response are not held in their turn.
    http.hold(false);
    http.releaseAll();
    ui.run(1.0);
    s.shot(16, "home-sync-all-sent");
    s.expectSeen({"syncDone"});

    // Offline.
    ui.fakes().reach.setOnline(false);
    ui.app().loadScreen("Home");
    ui.run(1.0);
    s.shot(17, "home-offline");
    s.expectSeen({"offlineSign"});
    ui.fakes().reach.setOnline(true);
    ui.app().loadScreen("Home");
    ui.run(1.0);

    s.tap("btModules");
    s.shot(18, "home-modules");
    s.expectSeen({"panelModules", "btCloseModules"});
    s.tap("btCloseModules");

    s.tap("btMenu");
    s.shot(19, "home-settings-menu");
    s.expectSeen({"panelMenu", "btMenuLanguage", "btMenuQr", "btMenuInfo", "btMenuExit", "btCloseMenu"});
    // The entry's tap as its button hands it on (the harness's click does not reach this entry).
    Node* qr = ui.app().screen()->find("btMenuQr");
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(qr->click());
    ui.run(0.5);
    s.shot(20, "home-session-qr");
    s.expectSeen({"panelQrEncode", "imageQrCode", "btCloseQrEncode"});
    s.tap("btCloseQrEncode", 0.5);
    // The tour does not assume whether the menu is still open behind the QR panel. Left open it
    // would cover the buttons used next.
    if (s.seen("panelMenu")) s.tap("btCloseMenu");

    s.tap("btInstructions");
    s.shot(21, "home-instructions");
    s.expectSeen({"panelInstructions", "btCloseInstructions"});
    s.tap("btCloseInstructions");

    s.tap("btExecute");
    s.shot(22, "home-execute");
    EXPECT_EQ(s.shownIn("listExecute", "processItem").size(), 3u);
    s.tap("btInspectionExecute", 0.3);
    s.shot(23, "home-execute-inspection");
    s.tap("btCloseExecute");

    s.tap("btDelete");
    s.shot(24, "home-delete");
    // The last row shown is chosen, and the question is answered with No, so nothing is deleted.
    // The check for an empty list must come first because back() on an empty vector is undefined.
    const auto items = s.shownIn("listDelete", "processItem");
    ASSERT_FALSE(items.empty());
    s.tapItem(items.back(), 0.5);
    s.shot(25, "home-delete-confirm");
    s.expectSeen({"panelDeleteModal", "btDeleteYes", "btDeleteNo"});
    s.tap("btDeleteNo", 0.5);

    // The message is raised directly on the platform client, with no expired answer to script. It
    // comes last, so no later stage depends on the state it leaves.
    ui.app().platform().showSessionExpired();
    ui.run(0.5);
    s.shot(26, "home-session-expired");
    s.expectSeen({"panelSession", "btSessionLogin", "btCloseSession"});
    s.tap("btCloseSession", 0.5);
}

// A picture of a QR code.
void writeQrPicture(const QString& path, const std::string& text) {
    // QImage is laid over the encoder's pixels without copying them, so the encoded result must
    // stay alive until the picture is converted and saved. RGBA rows of four bytes per pixel meet
    // QImage's alignment, so no row length is given.
    ZxingQrEncoder encoder;
    Result<DecodedImage> code = encoder.encode(text, 400);
    ASSERT_TRUE(code.ok()) << code.error();
    QImage image(code->rgba.data(), code->width, code->height, QImage::Format_RGBA8888);
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(path));
}

// Walks the search dialogs, results, details, download, equipment and QR scanner against a
// scripted platform. Process 8 is both on the device and in the platform's list, while 7 is on the
// platform alone, which gives the two kinds of details panel.
TEST_P(ScreenTour, CatalogueSide) {
    const TourLanguage& l = GetParam();
    FakeHttp http;
    app::QtImageDecoder images;
    // The shift makes 64 GiB, ample for a download. The same object is lowered to 3 MiB, 3,145,728
    // bytes, for the low storage stage and raised again afterwards.
    FakeFreeSpace space(std::uint64_t{64} << 30);
    ZxingQrEncoder encoder;
    UiHarness ui{UiOptions{.online = true, .version = "4.5.6", .launchLink = {}, .http = &http}};
    Stages s(ui, l);
    ui.fakes().ports.images = &images;
    ui.fakes().ports.freeSpace = &space;
    ui.fakes().ports.qrEncoder = &encoder;
    http.writeRepliesTo(&ui.files());
    signIn(ui.app().ensureConfig(),
           {.language = l.code, .link = kApi, .jwt = "tour-token", .user_name = l.user, .customer_name = l.customer});
    writeRecordFile(ui.files(), instructionPath(), Instruction{"NO"});
    writeSavedProcess(ui.files(), savedProcess(8, 2, l, 1));

    QImage photo(800, 400, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    // The photo is encoded in memory and served as the first equipment's picture. The real decoder
    // is in use here, so the bytes must form a genuine image. The inner block closes the buffer
    // before the array is read.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
    }
    const std::string list =
        ok(R"("total_records":3,"processes":[)" + processJson(7, 1, l.names[0], l.equipment[0], l.author) + "," +
           processJson(8, 2, l.names[1], l.equipment[0], l.author) + "," +
           processJson(9, 3, l.names[2], l.equipment[1], l.author) + "]");
    // One begin step with one picture keeps the download short, yet still makes it fetch media
    // after the process data.
    const std::string steps = ok(R"("total_records":1,"steps":[{"id":"b","steps_type":"begin","helps":[],)"
                                 R"("contents":[{"id":"c1","type":"I","url":"https://media.test/c1.jpg"}]}])");
    // The order of these tests is part of the script, since several addresses contain name=. The
    // equipment search and the words bomba and erro must be matched before the general name= line,
    // which answers with no processes. The second equipment's photo address matches nothing and
    // receives the plain success text, so it has no usable picture.
    http.setHandler([&](const HttpRequest& r) {
        const auto has = [&](const char* part) { return r.url.find(part) != std::string::npos; };
        if (has("/global/assets?name="))
            return FakeHttp::ok(ok(R"("total_records":2,"assets":[{"id":101,"name":")" + std::string(l.equipment[0]) +
                                   R"(","photo_url":"https://media.test/p101.png"},{"id":103,"name":")" +
                                   l.equipment[1] + R"(","photo_url":"https://media.test/none.jpg"}])"));
        if (r.url == "https://media.test/p101.png") return FakeHttp::ok(png.toStdString());
        if (has("asset_id=") || has("name=bomba")) return FakeHttp::ok(list);
        if (has("name=erro")) return FakeHttp::ok(refused(l.refusal));
        if (has("/processes/7?"))
            return FakeHttp::ok(ok(R"("process":)" + processJson(7, 1, l.names[0], l.equipment[0], l.author)));
        if (has("/processes/8?"))
            return FakeHttp::ok(ok(R"("process":)" + processJson(8, 2, l.names[1], l.equipment[0], l.author)));
        if (has("/diagram")) return FakeHttp::ok(ok(R"("diagram":{"steps":[]})"));
        if (has("/steps")) return FakeHttp::ok(steps);
        if (r.url == "https://media.test/c1.jpg") return FakeHttp::ok("\xFF\xD8\xFF jpeg");
        if (has("name=")) return FakeHttp::ok(ok(R"("total_records":0,"processes":[])"));
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    });
    ui.app().loadScreen("Home");
    ui.run(1.0);
    // Fetched after Home is loaded, since the controller is looked up on the current screen. This
    // test loads no other screen, so the pointer is kept to the end for opening details and
    // reaching the download.
    HomeSearch* search = ui.app().screen()->controller<HomeSearch>();
    ASSERT_NE(search, nullptr);
    const auto openSearch = [&](const char* entry) {
        s.tap("btSearch");
        s.tap(entry);
    };
    // Starts again from btSearch each time, so one search can follow another while the earlier
    // results are still showing.
    const auto searchName = [&](const char* entry, const char* typed) {
        openSearch(entry);
        s.typeInto("inputName", typed);
        s.tap("btSearchName", 1.2);
    };

    s.tap("btSearch");
    s.shot(30, "search-menu");
    s.expectSeen({"panelSearch", "btQrCodeSearch", "btPlaneCodeSearch", "btNamePlaneSearch", "btNameEquipSearch"});
    s.tap("btCloseSearch");

    openSearch("btPlaneCodeSearch");
    // The letter between the digits keeps this from being a whole number, so the dialog is
    // expected to stay open and mark the field.
    s.typeInto("inputCode", "4x2");
    s.tap("btSearchCode", 0.2);
    s.shot(31, "code-dialog-mark");
    s.expectSeen({"panelCode", "errorIntSearchCode", "btSearchCode"});
    s.tap("btCloseCode");

    openSearch("btNameEquipSearch");
    // The search is tapped with nothing typed, which must leave the dialog open with its mark for
    // an empty name.
    s.tap("btSearchName", 0.2);
    s.shot(32, "name-dialog-mark");
    s.expectSeen({"panelName", "inputName", "errorEmptySearchName", "btSearchName"});
    s.tap("btCloseName");

    searchName("btNamePlaneSearch", "bomba");
    s.shot(33, "results");
    EXPECT_EQ(s.shownIn("listResult", "processItem").size(), 3u);

    // The search's own 1.2 seconds pass with the reply held, so the busy sign is still there for
    // the picture. The reply is then let through to leave a normal results panel.
    http.hold(true);
    searchName("btNamePlaneSearch", "bomba");
    s.shot(34, "search-busy");
    s.expectSeen({"searchBusy"});
    http.hold(false);
    http.releaseAll();
    ui.run(1.2);

    searchName("btNamePlaneSearch", "nada");
    s.shot(35, "results-none");
    s.expectSeen({"panelResult", "textNoProcesses"});

    searchName("btNamePlaneSearch", "erro");
    s.shot(36, "platform-refusal");
    s.expectSeen({"panelModal", "btCloseModal"});
    s.tap("btCloseModal", 0.5);

    // Calls the controller directly instead of tapping a row. The flag is true for the platform's
    // process, whose panel offers a download, and false below for the saved one, whose panel
    // offers to execute.
    search->btProcess(7, true);
    ui.run(1.2);
    s.shot(37, "details-platform");
    s.expectSeen({"panelResume", "btDownloadResume"});

    http.hold(true);
    s.tap("btDownloadResume", 0.2);
    // Two replies are let through one at a time, with frames between them so that the download can
    // send its next request. A further request is then under way and held, which the check on
    // currentRequest confirms.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(http.releaseNext());
        ui.run(0.1);
    }
    ASSERT_NE(search->downloadState().currentRequest, nullptr);
    // A held request makes no progress of its own, so 60 percent is written in by hand to give the
    // bar a visible length.
    search->downloadState().currentRequest->fraction = 0.6;
    ui.run(0.2);
    s.shot(38, "download");
    s.expectSeen({"panelDownload", "progressDownload", "btCancelDownload"});
    s.tap("btCancelDownload", 0.5);
    // The held replies arrive after the cancel, so the screen also has to take late answers to an
    // abandoned download before it is started again.
    http.releaseAll();
    http.hold(false);
    ui.run(0.2);

    // Not enough room for the download.
    space.bytes = std::uint64_t{3} << 20;
    s.tap("btDownloadResume", 0.5);
    s.shot(39, "low-storage");
    s.expectSeen({"titleProblem", "textProblem", "btCloseModal"});
    s.tap("btCloseModal", 0.5);
    space.bytes = std::uint64_t{64} << 30;

    search->btProcess(8, false);
    ui.run(1.2);
    s.shot(40, "details-saved");
    s.expectSeen({"panelResume", "btExecuteResume"});

    searchName("btNameEquipSearch", "P");
    s.shot(41, "equipment-list");
    const auto equipment = s.shownIn("listResult", "equipmentItem");
    // Both scripted assets must be on screen. The check is fatal because the first row is used
    // straight after it.
    ASSERT_EQ(equipment.size(), 2u);
    s.tapItem(equipment[0], 1.2);
    s.shot(42, "equipment");
    s.expectSeen({"panelEquipmentResult", "nameEquip", "btEquipSearch"});
    s.tap("btEquipSearch", 1.2);
    s.shot(43, "equipment-processes");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The picture gives the scanner's file list an entry when the machine has no camera. It is
    // shown but not picked, so the process it names is not opened.
    writeQrPicture(folder.filePath(QStringLiteral("código do processo 5.png")), R"({"type":"processes","id":5})");
    ui.qrScanner().setPickFolder(folder.path());
    openSearch("btQrCodeSearch");
    ui.run(0.5);
    if (!ui.qrScanner().hasCamera()) {
        // The folder is listed on a thread of its own.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The application's frames are run inside the wait, while the wait itself handles
                // events from the listing thread. Both are needed before an entry can appear, and
                // five seconds is the limit.
                ui.run(1.0 / 60);
                return !s.shownIn("pickerList", "pickerEntryName").empty();
            },
            5000));
    }
    s.shot(44, "qr-scanner");
    s.expectSeen({"panelQrCode", "btCloseQrCode"});
}

// The process screen, walked from its begin panel to its end answering what each step asks: each
// step in view (and its lower part, where the panel scrolls), the menu and each of its panels, the
// capture, and the messages that come up.
class ProcessTour {
public:
    // The revision and the settings are in place before the screen is loaded, because the engine
    // is built from them. The factory captures this, so the object must stay where it was built,
    // and engine stays null until loadScreen calls the factory.
    explicit ProcessTour(const TourLanguage& l) : s(ui, l) {
        Ports& ports = ui.fakes().ports;
        ports.images = &images;
        ports.preferences = &preferences;
        loadRevision(std::string("long_texts/") + l.texts, l.code, ui.app().ensureConfig(), ui.files());
        ui.app().ensureConfig().user_name = l.user;
        ui.app().addScreen("Process", [this](App& a) {
            ProcessScreen p = makeProcessScreen(a, ProcessServices{});
            // The plain pointer is taken before the screen is moved out, and gives the tour access
            // to the engine's state without owning it.
            engine = p.engine;
            return std::move(p.screen);
        });
        preparePickFolder();
        ui.app().loadScreen("Process");
        settle(0.3);
    }

    // Frames, then until the step view has come to rest on its page.
    void settle(double seconds = 0.1) {
        // Runs the frames asked for, then waits up to ten seconds for the step view to rest on the
        // page nearest to the engine's scroll value. A tap during the slide would land where a
        // control used to be. A view still moving is reported but does not stop the tour. The
        // closing frame and drawing bring positions up to date.
        ui.run(seconds);
        QQuickItem* view = ui.item(QStringLiteral("Scroll-Snap"));
        if (view && engine) {
            const bool rested = QTest::qWaitFor(
                [&] {
                    return stepViewRestsOn(*view, static_cast<int>(engine->panelList().size()),
                                           static_cast<int>(std::lround(engine->nodes().scrollSnap->value)));
                },
                10000);
            EXPECT_TRUE(rested) << "the step view is still moving";
        }
        ui.run(1.0 / 60);
        s.drawn();
    }

    // The drawing of the panel in view.
    QQuickItem* panel() {
        // The engine's last panel is the current one. A panelGeral is only a wrapper, so its first
        // child's name is looked for instead. Several pages may hold drawings of the same name, so
        // the one crossing the window's middle is taken: in a window 400 wide, a page from 0 to
        // 399 covers 200 and the next, from 400, does not.
        if (!engine || engine->panelList().empty()) return nullptr;
        Node* p = engine->panelList().back();
        const std::string name = p->templ == "panelGeral" && !p->children().empty() ? p->children()[0]->name : p->name;
        std::vector<QQuickItem*> all;
        findAllBelow(ui.item(QStringLiteral("Scroll-Snap")), QString::fromStdString(name), all);
        const int middle = ui.window().width() / 2;
        for (QQuickItem* i : all) {
            const QRect r = windowRect(*i);
            if (i->isVisible() && r.left() <= middle && r.right() >= middle) return i;
        }
        return nullptr;
    }
    std::vector<QQuickItem*> inPanel(const char* name) {
        // Tests visibility but not whether the item lies inside the window, unlike
        // Stages::shownIn. Controls below the fold are therefore included, and tap scrolls to
        // them.
        std::vector<QQuickItem*> all, out;
        findAllBelow(panel(), q(name), all);
        for (QQuickItem* i : all)
            if (i->isVisible()) out.push_back(i);
        return out;
    }
    // The panel's own scrolling area, if it has more than it shows.
    QQuickItem* scroller() {
        // Looks below the panel first, then among its parents. One unit of slack keeps rounding
        // from passing for hidden content. List views are left out, and one met on the way up ends
        // the search, since whatever scrolls outside it is not the panel's own area.
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* i) -> QQuickItem* {
            if (!i) return nullptr;
            if (i->inherits("QQuickFlickable") && !i->inherits("QQuickListView") &&
                i->property("contentHeight").toDouble() > i->height() + 1)
                return i;
            for (QQuickItem* c : i->childItems())
                if (QQuickItem* f = walk(c)) return f;
            return nullptr;
        };
        QQuickItem* inside = panel();
        if (QQuickItem* below = walk(inside)) return below;
        // The panel's drawing may sit inside its scrolling area.
        for (QQuickItem* p = inside ? inside->parentItem() : nullptr; p; p = p->parentItem()) {
            if (p->inherits("QQuickListView")) return nullptr;
            if (p->inherits("QQuickFlickable") && p->property("contentHeight").toDouble() > p->height() + 1) return p;
        }
        return nullptr;
    }
    void scrollTo(QQuickItem* flick, double y) {
        // Events are handled and the window is drawn at once, so that rectangles worked out
        // afterwards match the new position.
        flick->setProperty("contentY", y);
        QCoreApplication::processEvents();
        s.drawn();
    }
    // Scrolls the panel, as a person would, until the item is in sight.
    void bringIntoView(QQuickItem* item) {
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable") || p->inherits("QQuickListView")) continue;
            auto* content = p->property("contentItem").value<QQuickItem*>();
            if (!content) return;
            // Centres the item in its nearest scrolling parent, within the content's limits. With
            // a view 600 high, content of 1200 and an item 50 high at 900, the target is 900 - 275
            // = 625, clamped to 600. An item taller than the view is aligned by its top.
            const double top = item->mapToItem(content, QPointF(0, 0)).y();
            const double max = std::max(0.0, p->property("contentHeight").toDouble() - p->height());
            scrollTo(p, std::clamp(top - std::max(0.0, (p->height() - item->height()) / 2), 0.0, max));
            return;
        }
    }
    void tap(QQuickItem* item, double seconds = 0.1) {
        ASSERT_NE(item, nullptr);
        // Scrolling comes before both the check and the click, because the item's rectangle
        // changes with it. A null item fails the test, which the end of the tour relies on when a
        // button is missing.
        bringIntoView(item);
        ASSERT_TRUE(seenInWindow(*item, ui.window())) << item->objectName().toStdString() << " cannot be reached";
        QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*item).center());
        QCoreApplication::processEvents();
        settle(seconds);
    }
    void tap(const char* name, double seconds = 0.1) { tap(ui.item(q(name)), seconds); }
    bool seen(const char* name) { return s.seen(name); }
    // The tour's sign that a step has been answered in full. It reads the engine directly, so the
    // Process screen must have been loaded.
    bool nextOpen() { return engine->nodes().btNext->interactable; }

    // The panel in view, and its lower part when it scrolls.
    void shotPanel(const std::string& stage) {
        // A panel that scrolls uses two numbers, such as 50-begin and 51-begin-end, so numbers
        // after it differ between languages when their texts differ in length. The panel is
        // returned to its top so that answering starts where a person would.
        s.shot(number_++, stage.c_str());
        if (QQuickItem* flick = scroller()) {
            scrollTo(flick, flick->property("contentHeight").toDouble() - flick->height());
            s.shot(number_++, (stage + "-end").c_str());
            scrollTo(flick, 0);
        }
    }
    void shot(const char* stage) { s.shot(number_++, stage); }

    // The capture through the picker's file list (no camera here): the photo or the video.
    void capture() {
        tap("btEvidence", 0.3);
        ASSERT_TRUE(ui.camera().pending());
        // The names must match those written by preparePickFolder exactly, since the entry is
        // found by its text.
        const QString file = ui.camera().video() ? QStringLiteral("vídeo da válvula.mp4")
                                                 : QStringLiteral("foto da carcaça da bomba.jpg");
        QQuickItem* entry = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                ui.run(1.0 / 60);
                std::vector<QQuickItem*> names;
                findAllBelow(ui.item(QStringLiteral("pickerList")), QStringLiteral("pickerEntryName"), names);
                for (QQuickItem* n : names)
                    if (textOf(n) == file && n->isVisible()) entry = n->parentItem();
                return entry != nullptr;
            },
            5000);
        // Taken before the entry is checked, so a missing file still leaves a picture of the
        // picker. The capture views are pictured for the first capture only, as later ones look
        // alike.
        if (!captureShot_) shot("capture-picker");
        ASSERT_NE(entry, nullptr) << file.toStdString() << " is not listed";
        tap(entry, 0.3);
        ASSERT_TRUE(ui.camera().reviewing());
        if (!ui.camera().video()) {
            // The preview loads in its own time, so its status is awaited for up to five seconds
            // before the review is pictured. Running out of time is not a failure here.
            QQuickItem* preview = ui.item(QStringLiteral("capturePreview"));
            (void)QTest::qWaitFor([&] { return preview && preview->property("status").toInt() == 1; }, 5000);
            settle();
        }
        if (!captureShot_) shot("capture-review");
        tap("btCaptureUse", 0.3);
        // The next step depends on the engine having taken the file in, so the tour waits for
        // captureWaiting to clear before going on. A message may or may not follow, and is closed
        // only if it is there.
        ASSERT_TRUE(ui.runUntil([&] { return !engine->captureWaiting(); }, 5));
        settle(0.4);
        if (seen("panelModal")) {
            shot("message-captured");
            tap("btCloseModal", 0.4);
        }
        captureShot_ = true;
    }

    // Whatever the step in view asks: a yes, the first alternative, a value, the evidence.
    void answer() {
        // Up to five rounds, because an answer can bring up a further question in the same panel.
        // A round deals with one kind of question, yes/no first, then alternatives, then a value,
        // and adds the evidence if Next is still closed. Failing to open Next is reported by the
        // caller.
        for (int i = 0; i < 5 && !nextOpen(); ++i) {
            // Every yes/no of the panel (the step's and the anomaly question's).
            std::vector<QQuickItem*> unanswered;
            // Those already selected are left out, so a later round can move on to the panel's
            // other questions instead of tapping the same button again.
            for (QQuickItem* yes : inPanel("btYes"))
                if (!yes->property("selected").toBool()) unanswered.push_back(yes);
            if (!unanswered.empty()) {
                for (QQuickItem* yes : unanswered) tap(yes);
            } else if (auto alternatives = inPanel("AlternativeContent"); !alternatives.empty()) {
                tap(alternatives.front());
            } else if (auto field = inPanel("dataInput"); !field.empty()) {
                tap(field.front());
                // The typed value counts once btValidate is tapped. That can bring up a message
                // about the value, which must be closed before anything behind it can be reached.
                for (char c : std::string("15")) QTest::keyClick(&ui.window(), c);
                settle();
                auto validate = inPanel("btValidate");
                ASSERT_FALSE(validate.empty());
                tap(validate.front(), 0.4);
                if (seen("panelModal")) {
                    shot("message-value");
                    tap("btCloseModal", 0.4);
                }
            }
            if (!nextOpen() && seen("btEvidence")) capture();
        }
    }

    // The menu's list and each of its panels, with the way back to the list.
    void menuTour() {
        // Entries that this step does not show are passed over. A panel without a back button is
        // taken to have left the list, so the menu is opened again. The exit question is
        // cancelled, which keeps the run at the step it had reached.
        tap("btMenu", 0.5);
        shot("menu");
        for (const char* entry : {"btHelp", "btEvidences", "btNotes"}) {
            if (!seen(entry)) continue;
            tap(entry, 0.6);
            shot((std::string("menu-") + entry).c_str());
            if (seen("btMenuBack"))
                tap("btMenuBack", 0.6);
            else
                tap("btMenu", 0.5);
        }
        tap("btExit", 0.6);
        shot("menu-exit");
        tap("menuExitCancel", 0.6);
        tap("btCloseMenu", 0.5);
    }

    UiHarness ui;
    Stages s;
    app::QtImageDecoder images;
    FakePreferences preferences;
    TempDir files;
    DynamicContent* engine = nullptr;

private:
    void preparePickFolder() {
        // Makes the files that stand in for a camera: a drawn photo and a video copied from the
        // fixtures. The painter is ended before the image is saved, so the drawing is finished and
        // the image is no longer in use.
        QImage image(960, 720, QImage::Format_RGB32);
        image.fill(QColor(QStringLiteral("#9cc3e6")));
        QPainter paint(&image);
        paint.setBrush(QColor(QStringLiteral("#3d6e9e")));
        paint.drawRoundedRect(QRect(260, 220, 440, 360), 40, 40);
        paint.end();
        const QDir dir(QString::fromStdString(files.str()));
        image.save(dir.absoluteFilePath(QStringLiteral("foto da carcaça da bomba.jpg")), "JPG", 90);
        QFile::copy(QStringLiteral(TOLMO_FIXTURES_DIR "/revisions/tour/media/process/41-c3.mp4"),
                    dir.absoluteFilePath(QStringLiteral("vídeo da válvula.mp4")));
        ui.camera().setPickFolder(dir.absolutePath());
    }

    // Continues after the numbers of the other tests, which stop at 44, so the pictures of one
    // language share a folder without overwriting one another.
    int number_ = 50;
    bool captureShot_ = false;
};

// Repeats the same round: Next, a picture of the step, then its answers. The limit of 60 steps
// ends the test if the run never reaches its end step.
TEST_P(ScreenTour, ProcessSide) {
    ProcessTour t(GetParam());
    ASSERT_NE(t.engine, nullptr);
    t.shotPanel("begin");
    bool menuSeen = false, pictureSeen = false;
    for (int n = 0; n < 60 && t.engine->runState().actualStep != "end"; ++n) {
        t.tap("btNext", 0.3);
        const RunState& run = t.engine->runState();
        if (run.actualStep == "end") break;
        std::string stage = "step-" + run.actualStepId;
        // The epiTool step shows several contents under one step id, so the content's place,
        // counted from one, keeps their names apart: index 0 gives the ending -1.
        if (run.actualStep == "epiTool") stage += "-" + std::to_string(run.indexContentEpiTool + 1);
        t.shotPanel(stage);
        if (!pictureSeen) {
            if (auto pictures = t.inPanel("btImage"); !pictures.empty()) {
                t.tap(pictures.front(), 0.4);
                t.shot("picture");
                t.tap("btCloseImageFull", 0.5);
                pictureSeen = true;
            }
        }
        t.answer();
        // Stops at once when a step stays closed, naming it, since tapping a closed Next for the
        // remaining rounds would only repeat the failure.
        if (!t.nextOpen() && t.engine->runState().actualStep != "end") {
            ADD_FAILURE() << "the tour cannot answer step " << t.engine->runState().actualStepId;
            break;
        }
        // The menu is toured once, from the first step with an empty actualStep that shows
        // menuFocus. If no step does, it is toured at the end instead.
        if (t.engine->runState().actualStep != "") continue;
        if (!menuSeen && t.seen("menuFocus")) {
            t.menuTour();
            menuSeen = true;
        }
    }
    ASSERT_EQ(t.engine->runState().actualStep, "end");
    if (!menuSeen) t.menuTour();
    t.shotPanel("end");
    // A missing button is passed on as null, so tap reports it as a failure instead of front()
    // being called on an empty vector.
    t.tap(t.inPanel("btEndHome").empty() ? nullptr : t.inPanel("btEndHome").front(), 0.3);
    EXPECT_TRUE(t.ui.runUntil([&] { return t.ui.app().screenName() == "Home"; }, 1.5));
}

// GoogleTest allows only letters, digits and underscores in these names, so the hyphen is
// replaced: pt-BR runs as Languages/ScreenTour.HomeSide/pt_BR.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenTour, ::testing::ValuesIn(kLanguages), [](const auto& info) {
    std::string name = info.param.code;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

}  // namespace
}  // namespace tolmo::test
