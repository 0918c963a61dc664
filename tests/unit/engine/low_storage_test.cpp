// Evidence capture on a device short of storage: below the photo's or the video's need plus the
// margin, the technician is told so and neither the camera nor the screen grabber is asked, no file
// is written and the step still waits for its evidence; at or above it, or where the free space
// cannot be read, the capture goes ahead.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/free_space/free_space_check.h"
#include "engine_harness.h"
#include "fakes/fake_free_space.h"

namespace tolmo::test {
namespace {

using nlohmann::json;

// Drives a four-step process (begin, photo, video, end) with a settable free-space figure and
// checks when a capture may start. Small JSON builders supply the step list and the diagram that
// links the steps by id; StorageRun plugs the fakes into a process run and walks to the wanted
// step with ample room. A test then sets the free bytes, taps the evidence button or calls
// CaptureDesktop, and compares the requests, the evidence files and the problem text. The bytes
// must be set after openAt, which overwrites them.
json step(const std::string& id, const std::string& kind, const std::string& evidence) {
    return {{"id", id}, {"name", id}, {"title", id}, {"steps_type", kind}, {"evidence", evidence}, {"rule", ""}};
}
// An empty `next` leaves the targets array empty, so the path ends at that node; otherwise there
// is one target and no branching.
json node(const std::string& id, const std::string& kind, const std::string& next) {
    json targets = json::array();
    if (!next.empty()) targets.push_back({{"id", next}, {"caption", ""}});
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", targets}};
}

// begin -> "photo" (asks for a photo) -> "video" (asks for a video) -> end.
std::string stepsJson() {
    const json steps = json::array({step("b", "begin", "not_applicable"), step("photo", "normal", "photo"),
                                    step("video", "normal", "video"), step("e", "end", "not_applicable")});
    return json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump();
}
std::string diagramJson() {
    // The ids have to match those in stepsJson; each target names the step that Next leads to.
    const json nodes = json::array({node("b", "begin", "photo"), node("photo", "normal", "video"),
                                    node("video", "normal", "e"), node("e", "end", "")});
    return json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump();
}

struct StorageRun {
    explicit StorageRun(const std::string& language = "en") : r(stepsJson(), diagramJson(), language, 0) {
        r.ports.freeSpace = &space;
        r.ports.screenCapture = &grabber;
    }
    // Opens the screen and goes on to the step `id` with room to spare for the evidence on the way.
    void openAt(const std::string& id) {
        // 1 TiB is far above both needs, so the photo taken on the way to "video" is not refused.
        space.bytes = 1ull << 40;
        r.open();
        while (r.e().runState().actualStepId != id) {
            if (r.e().nodes().evidence->active) r.tap(r.e().nodes().btEvidence);
            r.e().nodes().panelModal->active = false;
            r.next();
        }
        // Drops what the walk recorded, so the tests count only what follows. The evidence files
        // stay: a run opened at "video" already has one.
        r.capture.requests.clear();
        r.diagnostics.clear();
        space.clearAsked();
    }
    std::vector<std::string> evidenceFiles() {
        std::vector<std::string> out;
        for (const std::string& p : r.files.filePaths())
            if (p.rfind("/evidences/", 0) == 0) out.push_back(p);
        return out;
    }

    // The run is declared last and so destroyed first, while the two fakes its ports point to
    // still exist.
    FakeFreeSpace space;
    FakeScreenCapture grabber;
    ProcessRun r;
};

// The limit is inclusive: free space equal to need plus margin starts the capture and one byte
// less refuses it. The photo's limit is also tried on the video step, which shows that each kind
// is held to its own need.
TEST(LowStorage, ACaptureStartsOnlyWhereItsNeedAndTheMarginFit) {
    constexpr std::uint64_t photo = kPhotoNeed + kStorageMargin;  // 60 MiB
    constexpr std::uint64_t video = kVideoNeed + kStorageMargin;  // 250 MiB
    struct Case {
        const char* name;
        const char* stepId;
        std::optional<std::uint64_t> free;
        bool started;
        const char* figures;  // the message's figures line when refused
    };
    // The figures are whole MiB rounded down and shown as MB: 60 MiB less one byte reads 59, and
    // 300 KiB reads 0.
    const Case cases[] = {
        {"photo below", "photo", photo - 1, false, "Free: 59 MB. Needed: 60 MB."},
        {"photo nearly nothing", "photo", 300 * 1024, false, "Free: 0 MB. Needed: 60 MB."},
        {"photo at", "photo", photo, true, nullptr},
        {"photo above", "photo", photo + 1, true, nullptr},
        {"photo unknown", "photo", std::nullopt, true, nullptr},
        // Room for a photo is not room for a video.
        {"video below", "video", video - 1, false, "Free: 249 MB. Needed: 250 MB."},
        {"video with a photo's room", "video", photo, false, "Free: 60 MB. Needed: 250 MB."},
        {"video at", "video", video, true, nullptr},
        {"video above", "video", video + 1, true, nullptr},
        {"video unknown", "video", std::nullopt, true, nullptr},
    };
    for (const Case& k : cases) {
        StorageRun x;
        x.openAt(k.stepId);
        // One photo is already there when the step is "video" and none when it is "photo", so the
        // files are compared with this list.
        const std::vector<std::string> before = x.evidenceFiles();
        DynamicContent& e = x.r.e();
        ASSERT_TRUE(e.nodes().evidence->active) << k.name;
        x.space.bytes = k.free;
        x.r.tap(e.nodes().btEvidence);

        // The free space is asked for once per tap, for the evidence folder, whether or not the
        // capture then starts.
        EXPECT_EQ(x.space.asked(), std::vector<std::string>{"/evidences"}) << k.name;
        if (k.started) {
            // The step ids equal the kinds of capture requested, so the id serves as the expected
            // request.
            EXPECT_EQ(x.r.capture.requests, std::vector<std::string>{k.stepId}) << k.name;
            EXPECT_EQ(x.evidenceFiles().size(), before.size() + 1) << k.name;
            EXPECT_FALSE(e.nodes().evidence->active) << k.name;
            EXPECT_NE(e.nodes().titleProblem->text, "Not enough storage") << k.name;
            EXPECT_EQ(x.r.diagnostics.contains("free space unknown, going ahead"), !k.free) << k.name;
            continue;
        }
        EXPECT_TRUE(x.r.capture.requests.empty()) << k.name;
        EXPECT_FALSE(e.nodes().panelCapture->active) << k.name;
        EXPECT_EQ(x.evidenceFiles(), before) << k.name;
        EXPECT_TRUE(e.answers().evidenceLogs.empty()) << k.name;
        // The step still asks for its evidence and holds Next; a later tap may try again.
        EXPECT_TRUE(e.nodes().evidence->active) << k.name;
        EXPECT_FALSE(e.nodes().btNext->interactable) << k.name;
        EXPECT_FALSE(e.captureWaiting()) << k.name;
        EXPECT_TRUE(e.nodes().panelModal->active) << k.name;
        EXPECT_EQ(e.nodes().titleProblem->text, "Not enough storage") << k.name;
        const std::string reason = std::string("There is not enough free space on the device to ") +
                                   (k.stepId == std::string("photo") ? "take the photo." : "record the video.");
        EXPECT_EQ(e.nodes().textProblem->text.rfind(reason, 0), 0u) << k.name << ": " << e.nodes().textProblem->text;
        // k.figures is null in the rows that start; those left the loop body at `continue`, so
        // find gets no null pointer.
        EXPECT_NE(e.nodes().textProblem->text.find(k.figures), std::string::npos)
            << k.name << ": " << e.nodes().textProblem->text;
        EXPECT_TRUE(x.r.diagnostics.contains("not started")) << k.name;
    }
}

TEST(LowStorage, OnceThereIsRoomTheSameButtonCaptures) {
    StorageRun x("pt-BR");
    x.openAt("photo");
    DynamicContent& e = x.r.e();
    x.space.bytes = 1024;
    x.r.tap(e.nodes().btEvidence);
    EXPECT_EQ(e.nodes().titleProblem->text, "Armazenamento insuficiente");
    EXPECT_EQ(e.nodes().textProblem->text.rfind("Não há espaço livre suficiente no dispositivo para tirar a foto.", 0),
              0u);
    // Only the message is closed here and nothing resets the step, so the next tap shows that a
    // refusal leaves the button usable.
    e.nodes().panelModal->active = false;
    x.r.frame();

    x.space.bytes = 1ull << 34;
    x.r.tap(e.nodes().btEvidence);
    EXPECT_EQ(x.r.capture.requests, std::vector<std::string>{"photo"});
    EXPECT_EQ(x.evidenceFiles().size(), 1u);
    EXPECT_EQ(e.answers().evidenceLogs.size(), 1u);
    EXPECT_TRUE(e.nodes().btNext->interactable);
}

TEST(LowStorage, TheScreenCaptureIsAPhotoAndWaitsForRoomToo) {
    StorageRun x;
    x.openAt("photo");
    DynamicContent& e = x.r.e();
    x.space.bytes = kPhotoNeed + kStorageMargin - 1;
    // CaptureDesktop goes to the screen grabber, so the count on that fake tells whether it ran.
    // It is held to the photo's need: one byte short of 60 MiB gives no grab, exactly 60 MiB gives
    // one.
    e.CaptureDesktop();
    x.r.frame();
    EXPECT_EQ(x.grabber.captures, 0);
    EXPECT_TRUE(x.evidenceFiles().empty());
    EXPECT_EQ(e.nodes().titleProblem->text, "Not enough storage");

    x.space.bytes = kPhotoNeed + kStorageMargin;
    e.CaptureDesktop();
    x.r.frame();
    EXPECT_EQ(x.grabber.captures, 1);
    EXPECT_EQ(x.evidenceFiles().size(), 1u);
}

}  // namespace
}  // namespace tolmo::test
