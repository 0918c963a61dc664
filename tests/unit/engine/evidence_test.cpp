// Evidence capture on a step: the camera's file copied into the evidence directory under a new id,
// one entry per saved capture in capture order, the hint once per run, and every way a capture can
// fail shown as a failed capture that stores nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/guids.h"
#include "core/platform/wall_clock.h"
#include "core/runtime/guid.h"
#include "engine_harness.h"
#include "fakes/faulty_files.h"

namespace tolmo::test {
namespace {

using nlohmann::json;
using namespace std::chrono;

// 2026-12-24 09:30:15.250 local time, three hours behind UTC.
class PinnedClock : public WallClock {
public:
    WallTime now() const override {
        return WallTime{sys_days{year{2026} / 12 / 24} + hours{12} + minutes{30} + seconds{15} + milliseconds{250},
                        hours{-3}};
    }
};
constexpr const char* kPinnedTimestamp = "2026-12-24 09:30:15.250";

class CountingGuids : public Guids {
public:
    std::string newGuid() override {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", ++count);
        return text;
    }
    int count = 0;
};

json step(const std::string& id, const std::string& kind, const std::string& evidence) {
    return {{"id", id},           {"name", id},           {"title", "Title " + id},
            {"steps_type", kind}, {"evidence", evidence}, {"rule", ""}};
}

json node(const std::string& id, const std::string& kind, const std::string& next) {
    json targets = json::array();
    if (!next.empty()) targets.push_back({{"id", next}, {"caption", ""}});
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", targets}};
}

// begin -> "v" (asks for a video) -> "p" (asks for a photo) -> "n" (asks for nothing) -> end.
std::string stepsJson() {
    const json steps =
        json::array({step("b", "begin", "not_applicable"), step("v", "normal", "video"), step("p", "normal", "photo"),
                     step("n", "normal", "not_applicable"), step("e", "end", "not_applicable")});
    return json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump();
}
std::string diagramJson() {
    const json nodes = json::array({node("b", "begin", "v"), node("v", "normal", "p"), node("p", "normal", "n"),
                                    node("n", "normal", "e"), node("e", "end", "")});
    return json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump();
}

// A run of the little revision with the session user, a pinned wall clock and counted GUIDs.
struct EvidenceRun {
    explicit EvidenceRun(const std::string& language = "en") : r(stepsJson(), diagramJson(), language, 0) {
        Config& c = r.app.ensureConfig();
        c.user_id = 7;
        c.user_name = "Ana \"Tec\" Souza";
        c.user_email = "ana@example.com";
        r.ports.wallClock = &clock;
        r.ports.guids = &guids;
    }
    // Opens the screen and goes on to the step `id`, taking the evidence each step asks for.
    void openAt(const std::string& id) {
        r.open();
        while (r.e().runState().actualStepId != id) {
            if (r.e().nodes().evidence->active) r.tap(r.e().nodes().btEvidence);
            closeMessage();
            r.next();
        }
        r.diagnostics.clear();
    }
    void closeMessage() {
        r.e().nodes().panelModal->active = false;
        r.frame();
    }
    // The evidence files, sorted.
    std::vector<std::string> evidenceFiles() {
        std::vector<std::string> out;
        for (const std::string& p : r.files.filePaths())
            if (p.rfind("/evidences/", 0) == 0) out.push_back(p);
        return out;
    }

    PinnedClock clock;
    CountingGuids guids;
    ProcessRun r;
};

std::string expectedEntry(const std::string& id, const std::string& type) {
    return "{\"id\":\"" + id + "\",\"evidence_type\":\"" + type + "\",\"created_at\":\"" + kPinnedTimestamp +
           "\",\"created_by\":{\"id\":7,\"name\":\"Ana \\\"Tec\\\" Souza\",\"email\":\"ana@example.com\"},\"url\":\"" +
           type + "?" + id + "\"}";
}

// "/evidences/<id>.jpg" gives "<id>".
std::string idOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return path.substr(slash + 1, path.rfind('.') - slash - 1);
}

TEST(EngineEvidence, TwoPhotosGiveTwoFilesAndTwoEntriesInCaptureOrderAndTheHintOnce) {
    EvidenceRun x;
    x.openAt("p");
    DynamicContent& e = x.r.e();
    ASSERT_TRUE(e.nodes().evidence->active);
    ASSERT_FALSE(e.nodes().btNext->interactable);
    // The video on "v" was the run's first capture: its hint has been shown already.
    EXPECT_FALSE(e.runState().showModalEvidence);
    EXPECT_FALSE(e.runState().evidenceMenu);

    x.r.tap(e.nodes().btEvidence);
    EXPECT_FALSE(e.nodes().panelModal->active);  // not again
    EXPECT_FALSE(e.nodes().evidence->active);
    EXPECT_TRUE(e.runState().evidenceMenu);
    EXPECT_TRUE(e.nodes().btNext->interactable);
    EXPECT_TRUE(e.nodes().menuFocus->active);
    // A second capture as the menu asks for it: the type of the last request.
    e.btClickEvidence(e.runState().typeEvidence);
    x.r.frame();

    EXPECT_EQ(x.r.capture.requests, (std::vector<std::string>{"video", "photo", "photo"}));
    const std::vector<std::string> files = x.evidenceFiles();
    ASSERT_EQ(files.size(), 3u);  // the video of "v" too
    std::vector<std::string> photoIds;
    for (const std::string& f : files) {
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".jpg") == 0) photoIds.push_back(idOf(f));
    }
    ASSERT_EQ(photoIds.size(), 2u);
    EXPECT_NE(photoIds[0], photoIds[1]);
    ASSERT_EQ(e.answers().evidenceLogs.size(), 2u);
    // Entries in capture order, each naming its own file.
    std::vector<std::string> entryIds;
    for (const std::string& entry : e.answers().evidenceLogs) entryIds.push_back(json::parse(entry)["id"]);
    EXPECT_EQ(entryIds, photoIds);  // ids are counted up, so the sorted file names are in capture order too
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(isGuidText(entryIds[i]));
        EXPECT_EQ(e.answers().evidenceLogs[i], expectedEntry(entryIds[i], "photo"));
        EXPECT_EQ(*x.r.files.get("/evidences/" + entryIds[i] + ".jpg"), x.r.capture.media[RecordingCapture::kPhoto]);
    }
    EXPECT_TRUE(x.r.diagnostics.contains("1: " + e.answers().evidenceLogs[0]));
    EXPECT_TRUE(x.r.diagnostics.contains("result.Media.Type: Image"));
    EXPECT_TRUE(x.r.diagnostics.contains(std::string("result.Media.Path: ") + RecordingCapture::kPhoto));

    // The next panel starts without entries and without the menu's evidence entry.
    x.r.next();
    EXPECT_EQ(e.runState().actualStepId, "n");
    EXPECT_TRUE(e.answers().evidenceLogs.empty());
    EXPECT_FALSE(e.runState().evidenceMenu);
    EXPECT_FALSE(e.nodes().menuFocus->active);
    EXPECT_EQ(x.evidenceFiles().size(), 3u);  // the files stay for the upload
}

// The strip of the step's captures, as the shell draws it: a thumbnail per capture (the file's
// full path and its kind) in capture order, each naming the file of its entry.
struct HeldShot {
    std::string media;
    std::string kind;
    bool operator==(const HeldShot&) const = default;
};
std::vector<HeldShot> heldShots(ProcessRun& r) {
    std::vector<HeldShot> out;
    for (const auto& shot : r.e().nodes().stepEvidenceShots->children())
        out.push_back({shot->media, shot->hasTag("video") ? "video" : "photo"});
    return out;
}
std::vector<HeldShot> shotsOfEntries(ProcessRun& r) {
    std::vector<HeldShot> out;
    for (const std::string& entry : r.e().answers().evidenceLogs) {
        const json e = json::parse(entry);
        const std::string kind = e["evidence_type"];
        const std::string id = e["id"];
        out.push_back({r.files.root() + "/evidences/" + id + (kind == "video" ? ".mp4" : ".jpg"), kind});
    }
    return out;
}

TEST(EngineEvidence, TheStepShowsTheCapturesItHoldsUntilItIsLeftAndACancelChangesNothing) {
    EvidenceRun x("pt-BR");
    x.openAt("p");
    DynamicContent& e = x.r.e();
    const ProcessNodes& n = e.nodes();
    EXPECT_FALSE(n.stepEvidence->active) << "the video of the step before is not this step's";
    EXPECT_TRUE(heldShots(x.r).empty());

    x.r.tap(n.btEvidence);
    x.closeMessage();
    EXPECT_TRUE(n.stepEvidence->active);
    EXPECT_EQ(n.textStepEvidence_t->text, "1 foto");
    ASSERT_EQ(heldShots(x.r).size(), 1u);
    EXPECT_EQ(heldShots(x.r), shotsOfEntries(x.r));

    x.r.tap(n.btStepEvidenceMore);
    x.r.tap(n.btStepEvidenceMore);
    EXPECT_EQ(x.r.capture.requests, (std::vector<std::string>{"video", "photo", "photo", "photo"}));
    EXPECT_EQ(n.textStepEvidence_t->text, "3 fotos");
    ASSERT_EQ(heldShots(x.r).size(), 3u);
    EXPECT_EQ(heldShots(x.r), shotsOfEntries(x.r));

    // Closing the capture is no failure: no message, the step as it was.
    x.r.capture.succeed = false;
    x.r.tap(n.btStepEvidenceMore);
    ASSERT_TRUE(x.r.capture.cancelNext());
    x.r.frame();
    EXPECT_FALSE(n.panelModal->active);
    EXPECT_FALSE(x.r.diagnostics.contains("Filed:  "));
    EXPECT_FALSE(e.captureWaiting());
    EXPECT_EQ(e.answers().evidenceLogs.size(), 3u);
    EXPECT_EQ(heldShots(x.r), shotsOfEntries(x.r));
    EXPECT_EQ(n.textStepEvidence_t->text, "3 fotos");
    EXPECT_TRUE(n.btNext->interactable);

    // A video beside the photos, in capture order.
    x.r.capture.succeed = true;
    e.btClickEvidence("video");
    x.r.frame();
    EXPECT_EQ(n.textStepEvidence_t->text, "3 fotos · 1 vídeo");
    ASSERT_EQ(heldShots(x.r).size(), 4u);
    EXPECT_EQ(heldShots(x.r).back().kind, "video");
    EXPECT_EQ(heldShots(x.r), shotsOfEntries(x.r));

    // The next step holds none of them.
    x.r.next();
    EXPECT_FALSE(n.stepEvidence->active);
    EXPECT_TRUE(heldShots(x.r).empty());
}

// A cancel on a step that asks for evidence: the step still asks, Next still waits, no message;
// Back lets the step's captures go, and their thumbnails with them.
TEST(EngineEvidence, ACancelLeavesTheStepAskingAndBackTakesTheThumbnails) {
    EvidenceRun x;
    x.openAt("p");
    DynamicContent& e = x.r.e();
    const ProcessNodes& n = e.nodes();
    x.r.capture.succeed = false;
    x.r.tap(n.btEvidence);
    ASSERT_TRUE(x.r.capture.cancelNext());
    x.r.frame();
    EXPECT_FALSE(n.panelModal->active);
    EXPECT_TRUE(n.evidence->active);
    EXPECT_FALSE(n.btNext->interactable);
    EXPECT_FALSE(n.stepEvidence->active);
    EXPECT_TRUE(e.answers().evidenceLogs.empty());

    x.r.capture.succeed = true;
    x.r.tap(n.btEvidence);
    x.closeMessage();
    ASSERT_EQ(heldShots(x.r).size(), 1u);
    EXPECT_EQ(n.textStepEvidence_t->text, "1 photo");
    x.r.backAndSettle();
    EXPECT_FALSE(n.stepEvidence->active);
    EXPECT_TRUE(heldShots(x.r).empty());
}

TEST(EngineEvidence, TheFirstCaptureOfARunShowsTheHintAndAVideoIsAnMp4WithAVideoEntry) {
    EvidenceRun x("es-419");
    x.openAt("v");
    DynamicContent& e = x.r.e();
    EXPECT_EQ(e.nodes().textEvidence_t->text, "Haz un video para continuar");
    EXPECT_TRUE(e.runState().showModalEvidence);
    x.r.tap(e.nodes().btEvidence);

    EXPECT_TRUE(e.nodes().panelModal->active);
    EXPECT_EQ(e.nodes().titleProblem->text, "Imagen capturada");
    EXPECT_EQ(e.nodes().textProblem->text, "Puedes realizar más capturas de pruebas en el menú de la aplicación.");
    EXPECT_FALSE(e.runState().showModalEvidence);
    const std::vector<std::string> files = x.evidenceFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".mp4");
    EXPECT_EQ(*x.r.files.get(files[0]), x.r.capture.media[RecordingCapture::kVideo]);
    const std::string id = idOf(files[0]);
    ASSERT_EQ(e.answers().evidenceLogs, std::vector<std::string>{expectedEntry(id, "video")});
    EXPECT_EQ(json::parse(e.answers().evidenceLogs[0])["url"], "video?" + id);
    EXPECT_TRUE(x.r.diagnostics.contains("result.Media.Type: Video"));
    EXPECT_FALSE(x.r.diagnostics.contains("1: "));  // that line is written for photos only
}

struct FailedCapture {
    const char* what;
    std::function<void(EvidenceRun&, FaultyFiles&)> act;  // after the capture button was tapped
    std::string reason;                                   // what follows "Erro: " (a prefix of it)
};

TEST(EngineEvidence, AFailedCaptureIsShownInPortugueseAndStoresNothing) {
    const std::vector<FailedCapture> cases = {
        {"the service reports a failure", [](EvidenceRun& x, FaultyFiles&) { x.r.capture.failNext("camera busy"); },
         "camera busy"},
        {"the media path cannot be read",
         [](EvidenceRun& x, FaultyFiles&) { x.r.capture.deliver("/home/tech/Pictures/gone.jpg"); },
         "O arquivo capturado não pôde ser lido (No such file or directory)."},
        {"the media file is empty",
         [](EvidenceRun& x, FaultyFiles&) {
             x.r.capture.media["/tmp/empty.jpg"] = "";
             x.r.capture.deliver("/tmp/empty.jpg");
         },
         "O arquivo capturado está vazio."},
        {"the evidence file cannot be written",
         [](EvidenceRun& x, FaultyFiles& faulty) {
             faulty.failPathsContaining("/evidences/");
             x.r.capture.deliver(RecordingCapture::kPhoto);
         },
         "A evidência não pôde ser salva no aparelho (write failed (injected) /evidences/"},
        {"the evidence directory cannot be made",
         [](EvidenceRun& x, FaultyFiles& faulty) {
             faulty.failCall(FaultyFiles::Op::CreateDirectory, 1);
             x.r.capture.deliver(RecordingCapture::kPhoto);
         },
         "A evidência não pôde ser salva no aparelho (create directory failed (injected) /evidences)."},
    };
    const std::string prefix = "Não foi possível capturar a evidência.\n<b><#ac1e1e>Erro: ";
    for (const FailedCapture& c : cases) {
        SCOPED_TRACE(c.what);
        EvidenceRun x("pt-BR");
        FaultyFiles faulty(x.r.files);
        x.r.ports.files = &faulty;
        x.r.capture.succeed = false;
        x.r.open();
        x.r.next();
        DynamicContent& e = x.r.e();
        ASSERT_EQ(e.runState().actualStepId, "v");
        x.r.tap(e.nodes().btEvidence);
        ASSERT_EQ(x.r.capture.pending(), 1u);
        c.act(x, faulty);
        x.r.frame();

        EXPECT_TRUE(e.nodes().panelModal->active);
        EXPECT_EQ(e.nodes().titleProblem->text, "Captura inválida");
        const std::string& text = e.nodes().textProblem->text;
        EXPECT_EQ(text.substr(0, prefix.size() + c.reason.size()), prefix + c.reason) << text;
        EXPECT_EQ(text.substr(text.size() - 12), "</color></b>");
        EXPECT_TRUE(x.evidenceFiles().empty());
        EXPECT_TRUE(e.answers().evidenceLogs.empty());
        EXPECT_TRUE(e.nodes().evidence->active);
        EXPECT_FALSE(e.nodes().btNext->interactable);
        EXPECT_FALSE(e.runState().evidenceMenu);
        EXPECT_FALSE(e.captureWaiting());
        EXPECT_TRUE(x.r.diagnostics.contains("Filed:  ") || x.r.diagnostics.contains("Error: "));

        // Nothing was consumed: the next capture that works is the run's first, with its hint.
        x.closeMessage();
        faulty.heal();
        x.r.capture.succeed = true;
        x.r.tap(e.nodes().btEvidence);
        EXPECT_EQ(e.nodes().titleProblem->text, "Imagem capturada");
        EXPECT_EQ(e.nodes().textProblem->text, "Você pode fazer mais capturas de evidências no menu da aplicação.");
        EXPECT_EQ(e.answers().evidenceLogs.size(), 1u);
        EXPECT_EQ(x.evidenceFiles().size(), 1u);
        EXPECT_TRUE(e.nodes().btNext->interactable);
    }
}

TEST(EngineEvidence, ACaptureWaitsOnTheCapturePanelAndOneAtATime) {
    EvidenceRun x("pt-BR");
    x.r.capture.succeed = false;
    x.r.open();
    x.r.next();
    DynamicContent& e = x.r.e();
    x.r.tap(e.nodes().btEvidence);
    EXPECT_TRUE(e.captureWaiting());
    EXPECT_TRUE(e.nodes().panelCapture->active);
    EXPECT_EQ(e.nodes().titleCapture_t->text, "Vídeo de evidência");
    EXPECT_EQ(e.nodes().textCapture_t->text, "Este aparelho não tem câmera. Escolha um arquivo de vídeo.");
    EXPECT_EQ(x.r.node("textPickerEmpty_t").text, "Nada para escolher nesta pasta.");
    EXPECT_EQ(x.r.node("btCaptureAgain_t").text, "OUTRO ARQUIVO");

    // Another request meanwhile is not made and does not change the type the result is saved as.
    e.btClickEvidence("photo");
    EXPECT_EQ(x.r.capture.pending(), 1u);
    EXPECT_EQ(e.runState().typeEvidence, "video");

    x.r.capture.deliver(RecordingCapture::kVideo);
    x.r.frame();
    EXPECT_FALSE(e.nodes().panelCapture->active);
    EXPECT_FALSE(e.captureWaiting());
    ASSERT_EQ(x.evidenceFiles().size(), 1u);
    EXPECT_EQ(x.evidenceFiles()[0].substr(x.evidenceFiles()[0].size() - 4), ".mp4");

    // With a camera, the panel tells how to use it.
    x.closeMessage();
    x.r.capture.present = true;
    e.btClickEvidence("photo");
    EXPECT_EQ(e.nodes().titleCapture_t->text, "Foto de evidência");
    EXPECT_EQ(e.nodes().textCapture_t->text, "Enquadre o que deve ser registrado e toque no botão para fotografar.");
    EXPECT_EQ(x.r.node("btCaptureAgain_t").text, "REFAZER");

    // A type other than photo or video asks for nothing.
    x.r.capture.deliver(RecordingCapture::kPhoto);
    x.r.frame();
    e.btClickEvidence("audio");
    EXPECT_EQ(e.runState().typeEvidence, "audio");
    EXPECT_EQ(x.r.capture.requests, (std::vector<std::string>{"video", "photo"}));
    EXPECT_FALSE(e.nodes().panelCapture->active);
}

// Only a photo or a video can be captured: a step whose evidence is absent or another value asks
// for none, on its panel and when Back returns to it, and the diagnostic log names the step.
TEST(EngineEvidence, AnAbsentOrUnknownEvidenceValueAsksForNone) {
    struct Case {
        const char* what;
        std::optional<std::string> evidence;  // none: the member is absent
        const char* line;
    };
    const Case cases[] = {
        {"absent", std::nullopt, "Step s: evidence absent, taken as not_applicable"},
        {"empty", "", "Step s: evidence absent, taken as not_applicable"},
        {"another kind", "audio", "Step s: evidence 'audio' unknown, taken as not_applicable"},
        {"written in capitals", "PHOTO", "Step s: evidence 'PHOTO' unknown, taken as not_applicable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json s = step("s", "normal", "");
        if (c.evidence)
            s["evidence"] = *c.evidence;
        else
            s.erase("evidence");
        const json steps = json::array({step("b", "begin", "not_applicable"), s, step("t", "normal", "not_applicable"),
                                        step("e", "end", "not_applicable")});
        const json nodes = json::array(
            {node("b", "begin", "s"), node("s", "normal", "t"), node("t", "normal", "e"), node("e", "end", "")});
        ProcessRun r(json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump(),
                     json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump(), "en", 0);
        r.open();
        r.next();
        ASSERT_EQ(r.e().runState().actualStepId, "s");
        EXPECT_FALSE(r.e().nodes().evidence->active);
        EXPECT_TRUE(r.e().nodes().btNext->interactable);
        EXPECT_TRUE(r.diagnostics.contains(c.line)) << r.diagnostics.text();
        r.next();
        r.backAndSettle();
        ASSERT_EQ(r.e().runState().actualStepId, "s");
        EXPECT_FALSE(r.e().nodes().evidence->active);
        EXPECT_TRUE(r.e().nodes().btNext->interactable);
        r.next();
        r.next();
        EXPECT_EQ(r.e().runState().actualStep, "end");
        EXPECT_TRUE(r.capture.requests.empty());
    }
}

// A capture whose step is left by Back, or by leaving the run, is named by no record: its file
// goes with it. Captures of a step left by Next stay for the upload.
TEST(EngineEvidence, CapturesOfAStepLeftUnrecordedLoseTheirFiles) {
    struct Case {
        const char* what;
        std::function<void(ProcessRun&)> leave;
        bool kept;
    };
    const Case cases[] = {
        {"Back", [](ProcessRun& r) { r.backAndSettle(); }, false},
        {"Exit",
         [](ProcessRun& r) {
             r.tap(r.screen->find("btMenu"));
             r.tap(r.screen->find("btExit"));
             r.seconds(0.3);
             r.tap(r.screen->find("menuExitButton"));
         },
         false},
        {"Next", [](ProcessRun& r) { r.next(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EvidenceRun x;
        x.openAt("p");
        const std::vector<std::string> before = x.evidenceFiles();  // the video of "v", recorded
        ASSERT_EQ(before.size(), 1u);
        x.r.tap(x.r.e().nodes().btEvidence);
        x.closeMessage();
        x.r.e().btClickEvidence("photo");  // a second photo on the same step, as the menu asks for it
        x.r.frame();
        x.closeMessage();
        ASSERT_EQ(x.evidenceFiles().size(), 3u);
        c.leave(x.r);
        if (c.kept) {
            EXPECT_EQ(x.evidenceFiles().size(), 3u);
        } else {
            EXPECT_EQ(x.evidenceFiles(), before);
            EXPECT_TRUE(x.r.diagnostics.contains("Evidence of a step left unrecorded removed: /evidences/"));
        }
    }
}

// The captured file is never read whole into memory: the data folder copies it in, off the frame
// thread, and until the copy has ended Next and Back wait, so that its entry joins the step it was
// taken on.
TEST(EngineEvidence, ACaptureIsCopiedInWhileNextAndBackWait) {
    EvidenceRun x;
    x.openAt("n");
    DynamicContent& e = x.r.e();
    const auto page = e.runState().page;
    x.r.files.holdCopies(true);
    e.btClickEvidence("video");
    x.r.frame();
    ASSERT_EQ(x.r.files.heldCopies(), 1u);
    EXPECT_TRUE(e.storingEvidence());
    EXPECT_FALSE(e.nodes().btNext->interactable);
    e.BtNext();
    e.BtBack();
    x.r.frame();
    EXPECT_EQ(e.runState().actualStepId, "n");
    EXPECT_EQ(e.runState().page, page);
    EXPECT_TRUE(e.answers().evidenceLogs.empty());

    x.r.files.releaseCopies();
    x.r.frame();
    EXPECT_FALSE(e.storingEvidence());
    EXPECT_FALSE(e.captureWaiting());
    ASSERT_EQ(e.answers().evidenceLogs.size(), 1u);
    const std::string id = json::parse(e.answers().evidenceLogs[0])["id"];
    EXPECT_EQ(x.r.files.get("/evidences/" + id + ".mp4"), x.r.capture.media[RecordingCapture::kVideo]);
    EXPECT_EQ(x.r.capture.reads, 0) << "the camera's file is not read into memory";
    EXPECT_TRUE(e.nodes().btNext->interactable);
    x.r.next();
    EXPECT_EQ(e.runState().actualStep, "end");
}

TEST(EngineEvidence, AResultArrivingAfterTheScreenIsGoneIsDropped) {
    EvidenceRun x;
    x.r.capture.succeed = false;
    x.r.open();
    x.r.next();
    x.r.tap(x.r.e().nodes().btEvidence);
    ASSERT_EQ(x.r.capture.pending(), 1u);
    x.r.process.screen.reset();
    EXPECT_TRUE(x.r.capture.deliver(RecordingCapture::kVideo));
    x.r.clock.step();
    EXPECT_TRUE(x.evidenceFiles().empty());
}

TEST(EngineEvidence, TheScreenCaptureIsSavedAsAPhotoEvidence) {
    EvidenceRun x;
    FakeScreenCapture grabber;
    x.r.ports.screenCapture = &grabber;
    x.openAt("n");
    DynamicContent& e = x.r.e();
    // The last request's type does not make a screen capture a video.
    x.r.capture.succeed = false;
    e.btClickEvidence("video");
    ASSERT_TRUE(x.r.capture.cancelNext());
    x.r.frame();
    ASSERT_EQ(e.runState().typeEvidence, "video");
    e.CaptureDesktop();
    x.r.frame();
    const std::vector<std::string> files = x.evidenceFiles();
    ASSERT_EQ(files.size(), 3u);
    const std::string shot =
        e.answers().evidenceLogs.empty() ? "" : json::parse(e.answers().evidenceLogs[0])["id"].get<std::string>();
    ASSERT_EQ(e.answers().evidenceLogs, std::vector<std::string>{expectedEntry(shot, "photo")});
    EXPECT_EQ(*x.r.files.get("/evidences/" + shot + ".jpg"), grabber.jpeg);
    EXPECT_TRUE(e.runState().evidenceMenu);

    grabber.succeed = false;
    e.CaptureDesktop();
    x.r.frame();
    EXPECT_EQ(e.nodes().titleProblem->text, "Invalid capture");
    EXPECT_EQ(e.nodes().textProblem->text,
              "Unable to capture the evidence.\n<b><#ac1e1e>Erro: The screen could not be captured (the window could "
              "not be grabbed).</color></b>");
    EXPECT_EQ(e.answers().evidenceLogs.size(), 1u);
    EXPECT_EQ(x.evidenceFiles().size(), 3u);
}

}  // namespace
}  // namespace tolmo::test
