// The catalogue on the home screen: the details of a process from the platform or its saved copy,
// the download with its media walk and clean-up, and the hand-over to the process screen.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/api/reply_caps.h"
#include "core/home/home_search.h"
#include "core/log/log_entries.h"
#include "core/log/log_record_text.h"
#include "core/records/json_text.h"
#include "core/records/record_files.h"
#include "core/records/revision.h"
#include "core/session/saved_process.h"
#include "fakes/fake_wall_clock.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

const std::string kApi = kHomeBase;

// A process reply: `revisions` is the JSON array text; the process members may be replaced.
std::string processReply(const std::string& revisions, const std::string& assets = R"({"id":31,"name":"Bomba 3"})",
                         const std::string& localCode = R"("PR-7")", const std::string& cycle = "12") {
    // The last three arguments are pasted in as raw JSON, so a string needs its own quotes and
    // "null" gives a JSON null.
    return R"({"result":{"type":"S"},"process":{"id":7,"name":"Troca de selo","customers_processes_id":)" + localCode +
           R"(,"certification_cycle":)" + cycle + R"(,"assets":)" + assets +
           R"(,"processes_types":{"id":1,"name":"Manutenção"},"created_by_user":{"id":3,"name":"Ana"},)"
           R"("updated_by_user":{"id":4,"name":"Bruno"},"revisions":)" +
           revisions + "}}";
}

// The status id and its name are set separately, and the update time can be any text, which lets a
// test mark the revision it expects to be chosen.
std::string revision(int id, int statusId, const std::string& statusName,
                     const std::string& updatedAt = "2024-02-03 04:05:06") {
    return R"({"id":)" + std::to_string(id) + R"(,"created_at":"2024-01-02 03:04:05","updated_at":")" + updatedAt +
           R"(","duration":"00:30:00","compliance_check":1,"sequential":0,"processes_status":{"id":)" +
           std::to_string(statusId) + R"(,"name":")" + statusName +
           R"("},"created_by_user":{"id":5,"name":"Carla"},"updated_by_user":{"id":6,"name":"Davi"}})";
}

// Id 9 with status 1, the revision that the download addresses below are built for.
const std::string kActiveRevision = "[" + revision(9, 1, "Active") + "]";

// The fake transport is given the whole address, so the order of the query parameters counts as
// well as their values.
std::string detailsUrl(int id, int type) {
    return kApi + "/processes/" + std::to_string(id) + "?process_type_id=" + std::to_string(type) + "&active=1";
}

// Builds on the home screen's rig with a fake wall clock. Replies and saved copies are prepared
// first, then startOnline() starts the app, and details() opens a process.
struct SearchRig : HomeRig {
    FakeWallClock wall;
    SearchRig() {
        ports.wallClock = &wall;
        keepInstructionsClosed();
    }
    HomeSearch& search() { return *buttons->homeSearch; }
    void startOnline() {
        // Set before the start, so the app finds the platform reachable from its first frame.
        reach.setOnline(true);
        startSettled();
    }
    // Opens the details and lets the panel settle.
    void details(std::int32_t id, bool checkUpdate = true) {
        search().btProcess(id, checkUpdate);
        // Half a second of frames, enough for the request, a second one where it is needed, and
        // the panel to settle.
        run(0.5);
    }
    // The requests sent, but the call poll's.
    std::vector<std::string> urls() const {
        // The call poll runs on its own timer, so with it the exact lists compared in the tests
        // would depend on how long they ran.
        std::vector<std::string> out;
        for (const auto& r : http.requests())
            if (r.url.find("/calling?") == std::string::npos) out.push_back(r.url);
        return out;
    }
    // The buttons of the details panel: Download, Execute, the not-active note.
    std::vector<bool> buttonsShown() {
        return {node("btDownloadResume").active, node("btExecuteResume").active, node("textOverButtonsResume").active};
    }
};

TEST(Details, FromThePlatformFillTheSessionAndThePanel) {
    SearchRig r;
    // Assets, local code and certification cycle are all null here: the panel shows "-" for the
    // missing texts and the session takes 0 for the missing numbers.
    r.http.replyOk(detailsUrl(7, 1), processReply(kActiveRevision, "null", "null", "null"));
    r.startOnline();
    r.details(7);
    EXPECT_TRUE(r.shown("panelResume"));
    EXPECT_EQ(r.node("titleResume").text, "Processo de manutenção");
    EXPECT_EQ(r.node("textIdInternal").text, "-");
    EXPECT_EQ(r.node("textEquipamentName").text, "-");
    EXPECT_EQ(r.node("textDateCreated").text, "02/01/2024");
    // The dates are turned round and lose their time: 2024-02-03 04:05:06 is shown as 03/02/2024.
    EXPECT_EQ(r.node("textDateUpdate").text, "03/02/2024");
    EXPECT_EQ(r.node("textStatus").text, "Ativo");
    EXPECT_EQ(r.node("textRevision").text, "9");
    const Config& c = r.config();
    EXPECT_EQ(c.processId, 7);
    EXPECT_EQ(c.processAssetsId, 0);
    EXPECT_EQ(c.processCertificationCycle, 0);
    // Two levels of the reply name users: Carla comes from the chosen revision, Bruno from the
    // process around it.
    EXPECT_EQ(c.processRevisionsCreatedByUserName, Text{"Carla"});
    EXPECT_EQ(c.processUpdatedByUserName, Text{"Bruno"});
    EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{true, false, false}));
}

// Status 1 makes a revision active. Of the active ids 3, 8 and 5 the 8 wins, wherever it stands in
// the list. With none active the shown id is 0 and neither Download nor Execute is offered, but
// the other members still come from the first revision.
TEST(Details, TheChosenRevisionIsTheActiveOneWithTheHighestIdTheLaterOnATie) {
    struct Case {
        const char* name;
        std::string revisions;
        std::string revisionShown;
        std::string updatedAt;
        std::vector<bool> buttons;
    };
    // The update times are plain markers here. In the tie both ids are 8, so the time is the one
    // thing that tells which revision was taken.
    const Case cases[] = {
        {"highest active",
         "[" + revision(3, 1, "Active", "a") + "," + revision(8, 1, "Active", "b") + "," +
             revision(5, 1, "Active", "c") + "]",
         "8",
         "b",
         {true, false, false}},
        {"tie: the later",
         "[" + revision(8, 1, "Active", "first") + "," + revision(8, 1, "Active", "second") + "]",
         "8",
         "second",
         {true, false, false}},
        {"none active: 0, the first's members",
         "[" + revision(4, 2, "Inactive", "first") + "," + revision(6, 3, "Draft", "second") + "]",
         "0",
         "first",
         {false, false, true}},
    };
    for (const Case& k : cases) {
        SearchRig r;
        r.http.replyOk(detailsUrl(7, 1), processReply(k.revisions));
        r.startOnline();
        r.details(7);
        EXPECT_EQ(r.node("textRevision").text, k.revisionShown) << k.name;
        EXPECT_EQ(r.config().processRevisionsUpdatedAt, Text{k.updatedAt}) << k.name;
        EXPECT_EQ(r.buttonsShown(), k.buttons) << k.name;
    }
}

TEST(Details, ASavedCopyOfTheSameRevisionOffersExecuteAnotherOneDownload) {
    for (const bool same : {true, false}) {
        SearchRig r;
        ProcessSave s = savedProcess(7, 1, "Troca de selo");
        // The first time equals the default of revision(), the second does not. This field alone
        // decides between Execute and Download, as the rest of the saved copy is the same in both
        // runs.
        s.processRevisionsUpdatedAt = same ? "2024-02-03 04:05:06" : "2023-12-31 00:00:00";
        s.jsonSteps = R"({"total_records":0,"steps":[]})";
        r.save(s);
        r.http.replyOk(detailsUrl(7, 1), processReply(kActiveRevision));
        r.startOnline();
        r.details(7);
        EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{!same, same, false})) << same;
        // The saved steps enter the session just when the copy matches the platform's revision, so
        // an outdated copy cannot be executed from there.
        EXPECT_EQ(r.config().jsonSteps == s.jsonSteps, same) << same;
    }
}

TEST(Details, TypeOneIsAskedAgainAsTypeTwoThenFailuresShow) {
    struct Case {
        const char* name;
        std::string typeTwoReply;
        bool resultPanel;
        std::string modalText;
    };
    // Each row is the answer to the second request. A refusal or an unreadable reply opens the
    // modal, while a success without a process opens the result panel with its "no processes"
    // text.
    const Case cases[] = {
        {"refused", R"({"result":{"type":"E","description":"Sem acesso"}})", false,
         "Não foi possível fazer a busca dos processos. Tente novamente.\n<b><#ac1e1e>Erro: Sem acesso</color></b>"},
        {"not JSON", "<html>", false, "Não foi possível identificar o erro ocorrido. Tente novamente."},
        {"no process", R"({"result":{"type":"S"}})", true, ""},
    };
    for (const Case& k : cases) {
        SearchRig r;
        r.http.replyOk(detailsUrl(7, 1), R"({"result":{"type":"E","description":"tipo 1"}})");
        r.http.replyOk(detailsUrl(7, 2), k.typeTwoReply);
        r.startOnline();
        r.details(7);
        // Checks the order and the number of requests together: type two is asked once, and after
        // type one.
        EXPECT_EQ(r.urls(), (std::vector<std::string>{detailsUrl(7, 1), detailsUrl(7, 2)})) << k.name;
        EXPECT_FALSE(r.shown("panelResume")) << k.name;
        EXPECT_EQ(r.shown("panelResult") && r.shown("textNoProcesses"), k.resultPanel) << k.name;
        // An empty modal text in a row means that the modal must stay closed.
        EXPECT_EQ(r.shown("panelModal"), !k.modalText.empty()) << k.name;
        if (!k.modalText.empty()) {
            EXPECT_EQ(r.node("titleProblem").text, "Falha na busca de processos") << k.name;
            EXPECT_EQ(r.node("textProblem").text, k.modalText) << k.name;
            EXPECT_TRUE(r.shown("panelActivities")) << k.name;
        }
    }
}

// The busy sign shows until the details panel does, over both requests when type one is refused.
TEST(Details, TheBusySignShowsUntilTheDetailsDo) {
    for (const bool typeOneRefused : {false, true}) {
        SCOPED_TRACE(typeOneRefused ? "type one refused" : "type one found");
        SearchRig r;
        // In the refused run the process is found under type two, and type one gets the refusal
        // registered on the next line.
        r.http.replyOk(detailsUrl(7, typeOneRefused ? 2 : 1), processReply(kActiveRevision));
        if (typeOneRefused) r.http.replyOk(detailsUrl(7, 1), R"({"result":{"type":"E","description":"tipo 1"}})");
        r.startOnline();
        // Holding the replies lets the loop hand them over one at a time and look at the sign in
        // the frames between.
        r.http.hold(true);
        r.search().btProcess(7, true);
        r.run(0.1);
        // The limit of 100 frames turns a panel that never opens into a failed assertion after the
        // loop, not an endless test.
        for (int i = 0; i < 100 && !r.node("panelResume").active; ++i) {
            EXPECT_TRUE(r.node("searchBusy").active) << "frame " << i;
            r.http.releaseNext();
            r.run(r.f.frameSeconds);
        }
        ASSERT_TRUE(r.node("panelResume").active);
        EXPECT_FALSE(r.node("searchBusy").active);
    }
}

// An expired session is also a reply of type "E", but it must not be taken for the ordinary
// refusal that leads to the type-two request.
TEST(Details, AnExpiredSessionOnTypeOneShowsTheSessionPanelWithoutATypeTwoRequest) {
    SearchRig r;
    r.http.replyOk(detailsUrl(7, 1), R"({"result":{"type":"E","description":"Invalid Session"}})");
    r.startOnline();
    r.details(7);
    EXPECT_EQ(r.urls(), (std::vector<std::string>{detailsUrl(7, 1)}));
    EXPECT_TRUE(r.shown("panelSession"));
    EXPECT_TRUE(r.shown("panelActivities"));
}

TEST(Details, TheSavedCopyIsShownOfflineOrWithoutUpdateCheckWithoutAnyRequest) {
    // Each run leaves one cause: offline with the update check asked for, then online without it.
    // Either one alone has to keep the app from sending a request.
    for (const bool offline : {true, false}) {
        SearchRig r;
        ProcessSave s = savedProcess(7, 2, "Inspeção");
        // The stored status is not 1, yet the panel is expected to say "Ativo" and to offer
        // Execute: a saved copy is shown as active whatever its stored status.
        s.processRevisionsProcessesStatusId = 2;
        r.save(s);
        r.reach.setOnline(!offline);
        r.startSettled();
        r.details(7, /*checkUpdate=*/offline);
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << offline;
        EXPECT_EQ(r.node("textStatus").text, "Ativo") << offline;
        EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{false, true, false})) << offline;
        EXPECT_EQ(r.config().processName, Text{"Inspeção"}) << offline;
        EXPECT_EQ(r.config().jsonSteps, s.jsonSteps) << offline;
    }
}

TEST(Details, TheSavedCopyIsTitledByItsOwnTypeAlsoAfterAnotherProcessWasShown) {
    // Type 3 keeps whatever title the panel had: here the one of the process shown before it.
    const struct {
        std::int32_t type;
        const char* title;
    } cases[] = {{1, "Processo de manutenção"}, {2, "Processo de inspeção"}, {3, "Processo de manutenção"}};
    for (const auto& c : cases) {
        SearchRig r;
        r.save(savedProcess(8, c.type, "Salva"));
        r.http.replyOk(detailsUrl(7, 1), processReply(kActiveRevision));
        r.startOnline();
        r.details(7);
        // Makes sure that a title from the other process is there to be left over; without it the
        // row for type 3 would prove nothing.
        ASSERT_EQ(r.node("titleResume").text, "Processo de manutenção");
        r.details(8, /*checkUpdate=*/false);
        EXPECT_EQ(r.node("textPlaneName").text, "Salva") << c.type;
        EXPECT_EQ(r.node("titleResume").text, c.title) << c.type;
    }
    // Opened first, a saved inspection process is not left untitled.
    SearchRig r;
    // A fresh rig without an earlier process, so the title cannot have been left by one.
    r.save(savedProcess(8, 2, "Salva"));
    r.reach.setOnline(false);
    r.startSettled();
    r.details(8);
    EXPECT_EQ(r.node("titleResume").text, "Processo de inspeção");
}

TEST(Details, ADamagedSavedCopyShowsTheUnidentifiedErrorAndStaysForTheDeleteList) {
    SearchRig r;
    r.files.createDirectory("/process");
    // The file has the name of a saved copy but not the content of one, so opening it fails in the
    // reader and not for want of a file.
    r.files.put("/process/7.kro", "damaged");
    r.reach.setOnline(false);
    r.startSettled();
    r.details(7);
    EXPECT_FALSE(r.shown("panelResume"));
    EXPECT_TRUE(r.shown("panelModal"));
    EXPECT_EQ(r.node("textProblem").text, "Não foi possível identificar o erro ocorrido. Tente novamente.");
    // The failed read must not remove the file, or the delete list would have nothing to offer.
    EXPECT_TRUE(r.files.exists("/process/7.kro"));
}

// ---- download ----

const std::string kRevisionUrl = kApi + "/processes/7/revisions/9";
const std::string kDiagram = R"({"result":{"type":"S"},"diagram":{"steps":[{"id":"b","type":"begin"}]}})";

// Steps of every kind of medium.
const std::string kSteps = R"({"result":{"type":"S"},"total_records":4,"steps":[
 {"id":"b","steps_type":"begin","helps":[{"id":"h1","type":"I","url":"https://m.test/h1.jpg"},
   {"id":"h2","type":"A","url":"https://m.test/h2.WAV"},{"id":"h3","type":"T","url":"https://m.test/h3"}],
  "contents":[{"id":"c1","type":"V","url":"https://m.test/c1.mp4"},
   {"id":"c2","type":"question-audio","url":"https://m.test/c2.mp3"},
   {"id":"c3","type":"A","url":"https://m.test/stream?id=3"},
   {"id":"../c4","type":"I","url":"https://m.test/c4.jpg"}]},
 {"id":"e","steps_type":"epi","contents":[{"id":"p1","type":"I","url":"https://m.test/p1.jpg"},
   {"id":"p2","type":"epi","url":"https://m.test/p2.jpg"}]},
 {"id":"i","steps_type":"instruction","pictograms":[3],"contents":[{"id":"t1","type":"T","url":""}]},
 {"id":"n","steps_type":"normal","contents":[{"id":"x1","type":"I","url":"https://m.test/x1.jpg"}]}]})";

// Three entries are listed but the total says 2, so pictogram 5 is neither fetched nor stored.
const std::string kPictograms =
    R"({"result":{"type":"S"},"total_records":2,"pictograms":[{"id":3,"photo_url":"https://m.test/pg3.jpg"},)"
    R"({"id":4,"photo_url":"https://m.test/pg4.jpg"},{"id":5,"photo_url":"https://m.test/pg5.jpg"}]})";

// A platform that answers by address. A test changes the replies or names a failing address before
// it calls downloadProcess(), as the handler reads these members at each request.
struct DownloadRig : SearchRig {
    // Media answer with their own address as the body; `failing` answers 404.
    std::string failing;
    std::string stepsReply = kSteps;
    std::string diagramReply = kDiagram;
    DownloadRig() {
        // The handler holds a pointer to this rig, so the rig has to stay where it was built.
        http.setHandler([this](const HttpRequest& q) {
            if (q.url == detailsUrl(7, 1)) return FakeHttp::ok(processReply(kActiveRevision));
            if (q.url == kRevisionUrl + "/diagram") return FakeHttp::ok(diagramReply);
            if (q.url == kRevisionUrl + "/steps") return FakeHttp::ok(stepsReply);
            // Matched by its beginning, since the catalogue's address carries query parameters.
            // The failing address is tested before the general media rule, which would otherwise
            // answer it with success.
            if (q.url.rfind(kApi + "/global/pictograms?", 0) == 0) return FakeHttp::ok(kPictograms);
            if (q.url == failing) return FakeHttp::status(404, "not here");
            if (q.url.rfind("https://m.test/", 0) == 0) return FakeHttp::ok("bytes of " + q.url);
            return FakeHttp::ok(R"({"result":{"type":"S"}})");
        });
    }
    // Goes the user's way: start, open the details, tap Download, let it run. An ASSERT in here
    // returns from this helper alone, so the calling test goes on and fails at its own checks.
    void downloadProcess() {
        startOnline();
        details(7);
        ASSERT_TRUE(tap("btDownloadResume"));
        run(1.0);
    }
    // Lists the files in their final place. Staged files start with "/downloads/" and pictograms
    // with "/pictograms/", so neither appears here.
    std::vector<std::string> processFiles() {
        std::vector<std::string> out;
        for (const std::string& p : files.filePaths())
            if (p.rfind("/process/", 0) == 0) out.push_back(p);
        return out;
    }
};

// Of the media in kSteps, h3 and t1 are of type "T" and are not fetched. The audio c3 has no
// extension in its address, and the id "../c4" would lead out of the folder; both are fetched but
// get no file. The extension of h2.WAV is stored in lower case.
TEST(Download, LeavesExactlyTheRecordTheMediaAndThePictograms) {
    DownloadRig r;
    r.downloadProcess();
    EXPECT_EQ(r.processFiles(),
              (std::vector<std::string>{"/process/7-c1.mp4", "/process/7-c2.mp3", "/process/7-h1.jpg",
                                        "/process/7-h2.wav", "/process/7-p1.jpg", "/process/7-p2.jpg",
                                        "/process/7-x1.jpg", "/process/7.kro", "/process/7.summary"}));
    // The fake platform puts the address into the body, so the content shows which medium ended up
    // in which file.
    EXPECT_EQ(r.files.get("/process/7-h2.wav"), Bytes{"bytes of https://m.test/h2.WAV"});
    // Two pictograms of three: "total_records" says 2.
    EXPECT_TRUE(r.files.exists("/pictograms/3.jpg"));
    EXPECT_TRUE(r.files.exists("/pictograms/4.jpg"));
    EXPECT_FALSE(r.files.exists("/pictograms/5.jpg"));
    // The catalogue is stored as received, including the entry for pictogram 5 that has no file.
    auto catalogue = readRecordFile<PictogramsSave>(r.files, pictogramsRecordPath());
    ASSERT_TRUE(catalogue.ok());
    EXPECT_EQ(catalogue->json, Text{kPictograms});
    auto saved = readSavedProcess(r.files, 7);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->jsonSteps, Text{kSteps});
    EXPECT_EQ(saved->jsonDiagram, Text{kDiagram});
    EXPECT_EQ(saved->processRevisionsId, 9);
    // The content of type "I" in the PPE step names one file twice: fetched once; the audio without
    // an extension once; the catalogue once, though two contents of an instruction step name it.
    int p1 = 0, c3 = 0, catalogues = 0;
    for (const auto& u : r.urls()) {
        // Each comparison adds 1 when it holds, so the three sums count requests per address.
        p1 += u == "https://m.test/p1.jpg";
        c3 += u == "https://m.test/stream?id=3";
        catalogues += u.find("/global/pictograms?") != std::string::npos;
    }
    EXPECT_EQ(p1, 1);
    EXPECT_EQ(c3, 1);
    EXPECT_EQ(catalogues, 1);
    EXPECT_FALSE(r.files.isDirectory("/downloads/7")) << "the stage is gone once in place";
    EXPECT_FALSE(r.shown("panelDownload"));
    EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(r.shown("panelModal"));
}

// Each request's reply is capped by what it carries; the media by the transport's own cap.
TEST(Download, EachReplyIsCappedByWhatItCarries) {
    DownloadRig r;
    r.downloadProcess();
    ASSERT_TRUE(r.files.exists("/process/7.kro"));
    int documents = 0;
    for (const HttpRequest& q : r.http.requests()) {
        // Zero stands for "no cap of its own" and is what the media requests are expected to
        // carry; the lines below replace it for the requests that have one.
        std::size_t cap = 0;
        if (q.url == detailsUrl(7, 1)) cap = kListReplyBytes;
        if (q.url == kRevisionUrl + "/diagram" || q.url == kRevisionUrl + "/steps") cap = kRevisionReplyBytes;
        if (q.url.rfind(kApi + "/global/pictograms?", 0) == 0) cap = kPictogramReplyBytes;
        if (q.url.find("/calling?") != std::string::npos) cap = kSmallReplyBytes;
        documents += cap == kRevisionReplyBytes || cap == kPictogramReplyBytes;
        EXPECT_EQ(q.maxReplyBytes, cap) << q.url;
    }
    // The diagram, the steps and the pictogram catalogue. The count keeps the loop from passing
    // without having seen them.
    EXPECT_EQ(documents, 3);
}

// No medium passes through memory: each goes to its staged file (or nowhere when it is not
// stored), all of them in one sequence four wide, so the transport runs four at once in walk order.
TEST(Download, EveryMediumGoesStraightToItsStagedFileInOneSequence) {
    DownloadRig r;
    r.downloadProcess();
    std::vector<std::string> targets;
    std::string sequence;
    for (const HttpRequest& q : r.http.requests()) {
        if (q.url.rfind("https://m.test/", 0) != 0) continue;
        EXPECT_NE(q.replyTo, HttpRequest::ReplyTo::Memory) << q.url;
        // Removes the storage root, which leaves the path as the app names it. A dash marks a
        // medium that is fetched without being stored.
        targets.push_back(q.replyTo == HttpRequest::ReplyTo::File ? q.replyFile.substr(r.files.root().size()) : "-");
        // The first medium's sequence name becomes the one that the others are compared with; its
        // value does not matter as long as it is not empty.
        if (sequence.empty()) sequence = q.sequence;
        EXPECT_EQ(q.sequence, sequence) << q.url;
        EXPECT_EQ(q.sequenceWidth, 4u) << q.url;
        EXPECT_EQ(q.lane, HttpLane::User) << q.url;
    }
    EXPECT_FALSE(sequence.empty());
    // The order is the walk's: step by step, a step's helps before its contents, and the
    // pictograms last. The two dashes are c3 and "../c4".
    EXPECT_EQ(targets, (std::vector<std::string>{"/downloads/7/process/7-h1.jpg", "/downloads/7/process/7-h2.wav",
                                                 "/downloads/7/process/7-c1.mp4", "/downloads/7/process/7-c2.mp3", "-",
                                                 "-", "/downloads/7/process/7-p1.jpg", "/downloads/7/process/7-p2.jpg",
                                                 "/downloads/7/process/7-x1.jpg", "/downloads/7/pictograms/3.jpg",
                                                 "/downloads/7/pictograms/4.jpg"}));
}

TEST(Download, OneFailedMediumLeavesNoFileOfThatDownloadAndAnEarlierCopyAsItWas) {
    struct Case {
        const char* name;
        std::string failing;
    };
    // A 404 on an image, and a medium whose body is empty.
    for (const Case& k : {Case{"404", "https://m.test/p2.jpg"}, Case{"pictogram", "https://m.test/pg4.jpg"}}) {
        // The neighbours 15 and 17 share digits with process 7, so a clean-up that matched paths
        // loosely would take their files too.
        DownloadRig r;
        r.failing = k.failing;
        r.save(savedProcess(15, 1, "Outro"));
        r.files.put("/process/15-2.jpg", "other");
        r.files.put("/process/17-1.jpg", "other");
        // An earlier copy of process 7, with a medium the new revision no longer names.
        r.save(savedProcess(7, 1, "Antes"));
        r.files.put("/process/7-h1.jpg", "old h1");
        r.files.put("/process/7-old.jpg", "old");
        // Copied before the download starts, to be compared byte for byte afterwards.
        const Bytes earlier = *r.files.get("/process/7.kro");
        r.downloadProcess();
        EXPECT_EQ(r.processFiles(),
                  (std::vector<std::string>{"/process/15-2.jpg", "/process/15.kro", "/process/15.summary",
                                            "/process/17-1.jpg", "/process/7-h1.jpg", "/process/7-old.jpg",
                                            "/process/7.kro", "/process/7.summary"}))
            << k.name;
        EXPECT_EQ(r.files.get("/process/7.kro"), earlier) << k.name;
        EXPECT_EQ(r.files.get("/process/7-h1.jpg"), Bytes{"old h1"}) << k.name;
        // In the second run pictogram 3 stands before the failing 4 in the walk. It still must not
        // appear, because pictograms go into place together with the process or not at all.
        EXPECT_FALSE(r.files.exists("/pictograms/3.jpg")) << k.name;
        EXPECT_FALSE(r.files.isDirectory("/downloads/7")) << k.name;
        EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{true, false, false})) << k.name;
        EXPECT_FALSE(r.shown("panelDownload")) << k.name;
        EXPECT_EQ(r.node("titleProblem").text, "Falha no download do processo") << k.name;
        // Both flags are cleared again after the failure, so the next download does not begin in a
        // failed state.
        EXPECT_FALSE(r.search().downloadState().errorDownload) << k.name;
        EXPECT_FALSE(r.search().downloadState().download) << k.name;
    }
}

TEST(Download, AnEmptyMediumIsStoredAsReceived) {
    DownloadRig r;
    r.http.replyOk("https://m.test/x1.jpg", "");
    r.downloadProcess();
    // A missing file would not compare equal to an empty one, so this also checks that the file
    // exists.
    EXPECT_EQ(r.files.get("/process/7-x1.jpg"), Bytes{});
    EXPECT_TRUE(r.files.exists("/process/7.kro"));
    EXPECT_FALSE(r.shown("panelModal"));
}

TEST(Download, StepsWithoutStepsCompleteAtOnce) {
    DownloadRig r;
    // With no steps there are no media to wait for, so the record and its summary are written
    // straight after the documents.
    r.stepsReply = R"({"result":{"type":"S"},"total_records":0,"steps":[]})";
    r.downloadProcess();
    EXPECT_EQ(r.processFiles(), (std::vector<std::string>{"/process/7.kro", "/process/7.summary"}));
    EXPECT_FALSE(r.shown("panelDownload"));
    EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{false, true, false}));
}

TEST(Download, DamagedOrEnormousDocumentsAreRefusedAndNothingIsSaved) {
    struct Case {
        const char* name;
        std::string steps;
        std::string title;
        std::string body;
    };
    // Well-formed JSON with type "S". The padding alone is as long as the cap, so the text around
    // it takes the reply over, and its size is the sole reason for the refusal.
    const std::string huge =
        R"({"result":{"type":"S"},"steps":[],"pad":")" + std::string(kRevisionReplyBytes, 'x') + "\"}";
    const Case cases[] = {
        {"damaged", R"({"result":{"type":"S"},"steps":[)", "Falha na busca dos passos do processo",
         "Não foi possível identificar o erro ocorrido. Tente novamente."},
        {"enormous", huge, "Falha na busca dos passos do processo",
         "Não foi possível identificar o erro ocorrido. Tente novamente."},
        {"refused", R"({"result":{"type":"E","description":"Invalid Session"}})",
         "Falha na busca dos passos do processo",
         "Não foi possível encontrar os passos do processo. Tente novamente.\n<b><#ac1e1e>Erro: Invalid "
         "Session</color></b>"},
    };
    for (const Case& k : cases) {
        DownloadRig r;
        r.stepsReply = k.steps;
        r.downloadProcess();
        EXPECT_EQ(r.processFiles(), std::vector<std::string>{}) << k.name;
        EXPECT_EQ(r.node("titleProblem").text, k.title) << k.name;
        EXPECT_EQ(r.node("textProblem").text, k.body) << k.name;
        // In the middle of a download even "Invalid Session" is reported as a plain refusal with
        // its description, and the session panel stays closed.
        EXPECT_FALSE(r.shown("panelSession")) << k.name;
        // The panel closes and Download may be tapped again.
        EXPECT_FALSE(r.shown("panelDownload")) << k.name;
        EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{true, false, false})) << k.name;
        EXPECT_FALSE(r.search().downloading()) << k.name;
    }
}

// A revision is taken only as deep as the records of its runs can be read back (the header holds
// the diagram two levels down, a help entry the step's helps as deep): whatever is saved, the
// synchronisation can read and send; anything deeper is refused as an unidentified error.
TEST(Download, ARevisionIsTakenOnlyAsDeepAsItsRunsRecordsCanBeSent) {
    // `levels` arrays, one inside the other.
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    struct Case {
        bool diagram;  // the diagram nests deep, else the steps
        std::size_t depth;
        bool saved;
    };
    // Both documents are tried at the limit, one level above it and at kMaxJsonDepth. Just the
    // depths up to kMaxRevisionJsonDepth are saved.
    const Case cases[] = {
        {true, 100, true},
        {true, kMaxRevisionJsonDepth, true},
        {true, kMaxRevisionJsonDepth + 1, false},
        {true, kMaxJsonDepth, false},
        {false, kMaxRevisionJsonDepth, true},
        {false, kMaxRevisionJsonDepth + 1, false},
        {false, kMaxJsonDepth, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.diagram ? "diagram" : "steps") + " nested " + std::to_string(k.depth));
        DownloadRig r;
        // Four levels lead to the diagram's nested member, three to the step's helps.
        if (k.diagram)
            r.diagramReply = R"({"result":{"type":"S"},"diagram":{"steps":[{"id":"b","type":"begin","x":)" +
                             nested(k.depth - 4) + "}]}}";
        else
            r.stepsReply = R"({"result":{"type":"S"},"total_records":1,"steps":[{"id":"n","steps_type":"normal",)"
                           R"("name":"N","contents":[],"helps":)" +
                           nested(k.depth - 3) + "}]}";
        // The two assertions fix the depth exactly: it fits in the wanted number of levels but not
        // in one fewer. For depth 100 the diagram has 4 levels of its own and 96 nested ones. A
        // change to the surrounding text would fail here and not quietly test another depth.
        ASSERT_EQ(nestingWithin(k.diagram ? r.diagramReply : r.stepsReply, k.depth), true);
        ASSERT_EQ(nestingWithin(k.diagram ? r.diagramReply : r.stepsReply, k.depth - 1), false);
        r.downloadProcess();

        auto saved = readSavedProcess(r.files, 7);
        ASSERT_EQ(saved.ok(), k.saved);
        // A refused document leaves no copy, so the checks on records below apply to the saved
        // cases alone.
        if (!k.saved) {
            EXPECT_EQ(r.node("titleProblem").text,
                      k.diagram ? "Falha na busca do diagrama do processo" : "Falha na busca dos passos do processo");
            EXPECT_EQ(r.node("textProblem").text, "Não foi possível identificar o erro ocorrido. Tente novamente.");
            EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{true, false, false}));
            continue;
        }
        // The records of a run of it, as the log writer makes them, read back whole.
        HeaderRecord header;
        // The diagram goes into the header as nested JSON, which adds levels around it. The strict
        // reader has to accept the sum.
        header.jsonDiagram = orEmpty(saved->jsonDiagram);
        const std::string headerJson = headerRecordJson(header);
        EXPECT_TRUE(parseJson(headerJson).ok()) << headerJson.substr(0, 80);

        auto steps = parseJson(orEmpty(saved->jsonSteps));
        ASSERT_TRUE(steps.ok());
        const Json* helps = member(at(member(*steps, "steps"), 0), "helps");
        ASSERT_NE(helps, nullptr);
        StepRecord step;
        step.kind = "normal";
        step.contentsJson = "[]";
        // The nested helps pass through two wrappers, the help entry and then the step record. The
        // other arguments are just enough to make a complete entry.
        step.helpEntries = helpEntryJson("H1", "n", "N", "normal", "", "", {}, dumpCompact(*helps));
        const std::string stepJson = stepRecordJson(step, "R1");
        EXPECT_TRUE(parseJson(stepJson).ok()) << stepJson.substr(0, 80);
    }
}

// Eleven media: the bar and its count follow the whole download, four transfers at a time.
TEST(Download, TheBarShowsTheWholeDownload) {
    // The eleven are h1, h2, c1, c2, c3, "../c4", p1, p2, x1 and the pictograms 3 and 4. The two
    // that are not stored count as well.
    DownloadRig r;
    r.startOnline();
    r.details(7);
    r.http.hold(true);
    ASSERT_TRUE(r.tap("btDownloadResume"));
    // The three documents are asked for one after another, so each needs some frames before its
    // request is there to be released.
    for (int i = 0; i < 3; ++i) {  // diagram, steps, pictogram catalogue
        r.run(0.1);
        ASSERT_TRUE(r.http.releaseNext());
    }
    r.run(0.1);
    ASSERT_TRUE(r.search().downloadState().download);
    EXPECT_EQ(r.http.held(), 4u) << "four transfers at once";
    // Sets the progress of the running transfer by hand. Half of one medium in eleven is 0.5 / 11,
    // about 0.045 of the bar.
    r.search().downloadState().currentRequest->fraction = 0.5;
    r.run(0.1);
    EXPECT_NEAR(r.node("progressDownload").value, 0.5 / 11, 1e-6);
    ASSERT_TRUE(r.http.releaseNext());
    r.run(0.1);
    // One finished medium gives 1 / 11, about 0.091; the half set before is not added on top.
    EXPECT_NEAR(r.node("progressDownload").value, 1.0 / 11, 1e-6);
    // Compares the beginning of the text alone, up to the separator after the count.
    EXPECT_EQ(r.node("textDownloadCount").text.rfind("1 / 11 · ", 0), 0u) << r.node("textDownloadCount").text;
    r.http.hold(false);
    r.http.releaseAll();
    r.run(1.0);
    EXPECT_FALSE(r.search().downloadState().download);
    EXPECT_TRUE(r.files.exists("/process/7.kro"));
}

// Cancel stops the transfers, leaves no file of this download and the earlier copy byte for byte.
TEST(Download, CancelledHalfWayLeavesTheEarlierCopyAsItWas) {
    // The three moments to cancel: while the diagram is on its way, while the steps are, and after
    // three documents and three media have arrived.
    for (int released : {0, 1, 6}) {
        DownloadRig r;
        r.save(savedProcess(7, 1, "Antes"));
        r.files.put("/process/7-h1.jpg", "old h1");
        r.files.put("/pictograms/3.jpg", "old pictogram");
        std::vector<std::string> before;
        // Taken before the app starts, with path and content joined, so that a file changed, added
        // or lost shows in one comparison.
        for (const std::string& p : r.files.filePaths()) before.push_back(p + "=" + *r.files.get(p));
        r.startOnline();
        r.details(7);
        r.http.hold(true);
        ASSERT_TRUE(r.tap("btDownloadResume"));
        for (int i = 0; i < released; ++i) {
            r.run(0.1);
            r.http.releaseNext();
        }
        r.run(0.1);
        ASSERT_TRUE(r.shown("btCancelDownload")) << released;
        ASSERT_TRUE(r.tap("btCancelDownload")) << released;
        // The replies still held are let go after the cancel, so a late one that wrote a file or
        // opened a panel would be caught.
        r.http.hold(false);
        r.http.releaseAll();
        r.run(1.0);
        std::vector<std::string> after;
        // The summary the start made for the earlier copy is none of the download's.
        for (const std::string& p : r.files.filePaths())
            if (p.rfind("/instruction", 0) != 0 && p != "/process/7.summary")
                after.push_back(p + "=" + *r.files.get(p));
        // The comparison leaves out the instruction files on both sides, as they do not belong to
        // the download.
        std::erase_if(before, [](const std::string& p) { return p.rfind("/instruction", 0) == 0; });
        EXPECT_EQ(after, before) << released;
        EXPECT_FALSE(r.files.isDirectory("/downloads/7")) << released;
        // At each of the three moments something was under way, and cancelling has to drop it and
        // not wait for its end.
        EXPECT_GT(r.http.abandonedCount(), 0) << released;
        EXPECT_FALSE(r.shown("panelDownload")) << released;
        EXPECT_FALSE(r.shown("panelModal")) << "the technician asked for it";
        EXPECT_EQ(r.buttonsShown(), (std::vector<bool>{true, false, false})) << released;
        EXPECT_FALSE(r.search().downloading()) << released;
    }
}

// A second download while one runs is refused: each process's files keep their own id.
TEST(Download, ASecondDownloadWhileOneRunsIsRefused) {
    DownloadRig r;
    r.startOnline();
    r.details(7);
    r.http.hold(true);
    ASSERT_TRUE(r.tap("btDownloadResume"));
    // Gets past the three documents, so the first download is in the middle of its media when the
    // second is asked for.
    for (int i = 0; i < 3; ++i) {
        r.run(0.1);
        r.http.releaseNext();
    }
    // A download begins with the diagram, so a second request for it would show that a second
    // download had started.
    const auto diagrams = [&r] {
        return std::count_if(r.http.requests().begin(), r.http.requests().end(),
                             [](const HttpRequest& q) { return q.url == kRevisionUrl + "/diagram"; });
    };
    r.search().btDownload();
    r.run(0.1);
    EXPECT_EQ(diagrams(), 1);
    EXPECT_TRUE(r.log.contains("refused: process 7 is still downloading"));
    r.http.hold(false);
    r.http.releaseAll();
    r.run(1.0);
    // x1 is the last medium named in the steps; its file shows that the refused call did not
    // disturb the running download.
    EXPECT_TRUE(r.files.exists("/process/7-x1.jpg"));
    EXPECT_FALSE(r.search().downloading());
}

TEST(Download, AWalkCutShortByTheAppsEndLeavesTheEarlierCopyAtTheNextStart) {
    DownloadRig r;
    r.save(savedProcess(15, 1, "Outro"));
    r.save(savedProcess(7, 1, "Antes"));
    const Bytes earlier = *r.files.get("/process/7.kro");
    r.startOnline();
    r.details(7);
    r.http.hold(true);
    ASSERT_TRUE(r.tap("btDownloadResume"));
    // Releases the three documents and then the first two media, h1 and h2.
    for (int i = 0; i < 5; ++i) {
        r.run(0.1);
        r.http.releaseNext();
    }
    r.run(0.1);
    // Makes sure that the stage holds something at the moment the app ends; an empty stage would
    // leave the next start nothing to clear.
    ASSERT_TRUE(r.files.exists("/downloads/7/process/7-h1.jpg"));
    // The app ends here; the next one starts on the same files.
    r.app.reset();
    HomeRig next;
    // The new rig has a storage of its own, so the files are copied over, the unfinished stage
    // included, before it starts.
    for (const std::string& p : r.files.filePaths()) next.files.put(p, *r.files.get(p));
    next.keepInstructionsClosed();
    next.startSettled();
    std::vector<std::string> left;
    for (const std::string& p : next.files.filePaths())
        if (p.rfind("/process/", 0) == 0 || p.rfind("/downloads/", 0) == 0) left.push_back(p);
    // The stage is gone and no medium of the new revision is left. The summaries belong to the two
    // earlier copies.
    EXPECT_EQ(left, (std::vector<std::string>{"/process/15.kro", "/process/15.summary", "/process/7.kro",
                                              "/process/7.summary"}));
    EXPECT_EQ(next.files.get("/process/7.kro"), earlier);
}

// What passed the validity test is what is saved and read again: documents padded with Unicode
// spaces are saved without them, and the saved copy opens with every step (it once opened as an
// inconsistent revision). Pictogram ids are read as the steps name them.
TEST(Download, DocumentsAreSavedAsTheyWereTestedAndPictogramIdsReadAsIntegers) {
    DownloadRig r;
    const std::string nbsp = "\xC2\xA0";
    r.stepsReply = nbsp + kSteps + nbsp + "\xE3\x80\x80";
    // Replaces the handler set by the rig. The padding is captured by value and the rig by
    // reference, as its steps are read at each request.
    r.http.setHandler([&r, nbsp](const HttpRequest& q) {
        if (q.url == detailsUrl(7, 1)) return FakeHttp::ok(processReply(kActiveRevision));
        if (q.url == kRevisionUrl + "/diagram") return FakeHttp::ok("\xE2\x80\xA8" + kDiagram + nbsp);
        if (q.url == kRevisionUrl + "/steps") return FakeHttp::ok(r.stepsReply);
        // Three ways to write an id: "3" as a string is read as 3, 4 is a plain number, and
        // 9223372036854775808 is 2 to the power of 63, one more than a signed 64-bit integer
        // holds.
        if (q.url.rfind(kApi + "/global/pictograms?", 0) == 0)
            return FakeHttp::ok(nbsp + R"({"result":{"type":"S"},"total_records":3,"pictograms":[)"
                                       R"({"id":"3","photo_url":"https://m.test/pg3.jpg"},)"
                                       R"({"id":9223372036854775808,"photo_url":"https://m.test/pg-huge.jpg"},)"
                                       R"({"id":4,"photo_url":"https://m.test/pg4.jpg"}]})");
        if (q.url.rfind("https://m.test/", 0) == 0) return FakeHttp::ok("bytes of " + q.url);
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    });
    r.downloadProcess();
    auto saved = readSavedProcess(r.files, 7);
    ASSERT_TRUE(saved.ok());
    // Equal to the text without its padding, although the reply had Unicode spaces on both sides.
    EXPECT_EQ(saved->jsonSteps, Text{kSteps});
    EXPECT_EQ(saved->jsonDiagram, Text{kDiagram});
    const auto reopened = parseRevision(orEmpty(saved->jsonSteps), orEmpty(saved->jsonDiagram));
    EXPECT_EQ(reopened->steps.steps.size(), 4u);
    EXPECT_EQ(reopened->diagram.diagram.steps.size(), 1u);
    auto catalogue = readRecordFile<PictogramsSave>(r.files, pictogramsRecordPath());
    ASSERT_TRUE(catalogue.ok());
    EXPECT_EQ(orEmpty(catalogue->json).rfind("{", 0), 0u) << "saved as tested";
    EXPECT_TRUE(r.files.exists("/pictograms/3.jpg"));
    EXPECT_TRUE(r.files.exists("/pictograms/4.jpg"));
    // The oversized id must be skipped and not read as 0, which would store its picture under
    // another id.
    EXPECT_FALSE(r.files.exists("/pictograms/0.jpg"));
    EXPECT_TRUE(
        r.log.contains("pictogram 2 of the catalogue not stored: id 9223372036854775808 is not a 32-bit integer"))
        << r.log.text();
    // The entry is dropped before the walk, so its picture is not even asked for.
    for (const HttpRequest& q : r.http.requests()) EXPECT_NE(q.url, "https://m.test/pg-huge.jpg");
    EXPECT_FALSE(r.shown("panelModal"));
}

// A copy saved before with the spaces around its documents still opens whole.
TEST(Revision, DocumentsWithSpacesAroundThemAreReadAsTheValidityTestReadsThem) {
    // Calls parseRevision directly with padding still in place, which a download would have
    // removed before saving.
    const std::string nbsp = "\xC2\xA0";
    const auto r = parseRevision(nbsp + kSteps + "\r\n" + nbsp, "\xE3\x80\x80" + kDiagram);
    EXPECT_EQ(r->steps.steps.size(), 4u);
    EXPECT_EQ(r->diagram.diagram.steps.size(), 1u);
    // The tree kept beside the typed steps has to come from the same trimmed text.
    EXPECT_EQ(r->stepsTree["steps"][0]["id"], "b");
}

TEST(Execute, HandsTheDownloadedRevisionToTheProcessScreen) {
    DownloadRig r;
    r.downloadProcess();
    ASSERT_TRUE(r.tap("btExecuteResume"));
    // Stops while the change is under way: its panel already covers the screen, but the home
    // screen is still the current one.
    r.run(0.35);
    EXPECT_TRUE(r.shown("panelChangeScene"));
    EXPECT_EQ(r.app->screenName(), "Home");
    r.run(0.5);
    EXPECT_EQ(r.app->screenName(), "Process");
    // The revision is handed over through the app, already parsed, and does not have to be read
    // from the saved file here.
    const auto handed = r.app->takeRevision();
    // Fatal, because the next line reads the second step.
    ASSERT_EQ(handed->steps.steps.size(), 4u);
    EXPECT_EQ(handed->steps.steps[1].steps_type, "epi");
    EXPECT_EQ(handed->diagram.diagram.steps.size(), 1u);
}

}  // namespace
}  // namespace tolmo::test
