/*
 * Drives a whole process screen from a test without real time, camera or picture decoding. A
 * constructor fills the session, from a fixture or from two JSON texts, and plugs in the fakes;
 * open() then builds the screen and must come before the other calls, which use the engine and
 * screen it sets. Presses go through tap(), which clicks and runs one frame, so their effects can
 * be checked at once. Lookups search the last panel of the engine's list.
 */
#include "engine_harness.h"

#include "support/revision_fixture.h"

#include <gtest/gtest.h>

namespace tolmo::test {

namespace {

// Big-endian: bytes 05 A0 give 1440. The casts keep bytes from 0x80 up from turning negative where
// char is signed. The caller makes sure that at + 1 is inside the data.
unsigned be16(const std::string& b, std::size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

}  // namespace

RecordingCapture::RecordingCapture() {
    present = false;
    media[kPhoto] = "\xFF\xD8\xFF\xE0 photo of the pump \xFF\xD9";
    // The length is given because the text starts with zero bytes, which would otherwise end it at
    // once: 4 + 27 = 31. The literal is split because the f of "ftyp" would be read as part of the
    // hex escape.
    media[kVideo] = std::string(
        "\0\0\0\x18"
        "ftypmp42 video of the valve",
        31);
}

AsyncResult<CaptureResult> RecordingCapture::capture(CaptureKind kind) {
    requests.push_back(kind == CaptureKind::Photo ? "photo" : "video");
    AsyncResult<CaptureResult> result = FakeCamera::capture(kind);
    // The request has to exist before it can be answered, so delivery comes after the base call.
    if (succeed) deliver(kind == CaptureKind::Photo ? kPhoto : kVideo);
    return result;
}

void PrintTo(const LogCall& c, std::ostream* os) {
    *os << "{" << c.type << ", step " << c.actualStepId << ", item " << c.indexContentEpiTool << ", mark " << c.mark
        << ", selected " << c.selected << ", input '" << c.dataInput << "', choices " << c.choices.size() << "}";
}

Result<DecodedImage> SizeDecoder::decode(const std::string& b) const {
    ++decodes;
    DecodedImage img;
    if (b.size() > 24 && b.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) == 0) {
        // PNG stores each size in four bytes, width at 16 and height at 20; the lower two are
        // read, enough up to 65535.
        img.width = static_cast<int>(be16(b, 18));
        img.height = static_cast<int>(be16(b, 22));
        return img;
    }
    if (b.size() > 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        std::size_t i = 2;
        // The furthest read below is the width's second byte, at i + 8.
        while (i + 9 < b.size()) {
            if (static_cast<unsigned char>(b[i]) != 0xFF) return fail("bad JPEG marker");
            const auto marker = static_cast<unsigned char>(b[i + 1]);
            if (marker >= 0xC0 && marker <= 0xC3) {
                img.height = static_cast<int>(be16(b, i + 5));
                img.width = static_cast<int>(be16(b, i + 7));
                return img;
            }
            // A segment's length counts its own two bytes but not the two of the marker, hence the
            // 2.
            i += 2 + be16(b, i + 2);
        }
    }
    return fail("not a picture");
}

ProcessRun::ProcessRun(const std::string& fixture, const std::string& language) : app(ports, clock.scheduler) {
    plugProcessPorts();
    files.outside = [this](const std::string& path) { return capture.file(path); };
    loadRevision(fixture, language, app.ensureConfig(), files);
}

ProcessRun::ProcessRun(const std::string& stepsJson, const std::string& diagramJson, const std::string& language,
                       int compliance)
    : app(ports, clock.scheduler) {
    plugProcessPorts();
    files.outside = [this](const std::string& path) { return capture.file(path); };
    Config& c = app.ensureConfig();
    c.language = language;
    c.jsonSteps = stepsJson;
    c.jsonDiagram = diagramJson;
    c.processId = 1;
    c.processName = "Inline process";
    c.processRevisionsComplianceCheck = compliance;
}

void ProcessRun::plugProcessPorts() {
    fakes.use(&Ports::images, images)
        .use(&Ports::preferences, preferences)
        .use(&Ports::video, video)
        .use(&Ports::camera, capture);
}

ProcessRun::~ProcessRun() {
    // Ends the screen while all members it was built on are still alive.
    process.screen.reset();
}

void ProcessRun::open() {
    process = makeProcessScreen(app, ProcessServices{&log});
    engine = process.engine;
    // Must be set before the controllers start: the log reads the engine on each record.
    log.engine = engine;
    screen = process.screen.get();
    screen->startControllers();
    frame();
}

void ProcessRun::frame() {
    clock.step();
    screen->update();
}

void ProcessRun::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void ProcessRun::seconds(double s) {
    // Rounds to whole frames: 0.3 s is 18 frames, even if the product falls just short of 18.
    frames(static_cast<int>(s * 60 + 0.5));
}

void ProcessRun::next() {
    tap(engine->nodes().btNext);
}

void ProcessRun::back() {
    tap(engine->nodes().btBack);
}

void ProcessRun::backAndSettle() {
    back();
    // 36 frames, a few more than the 30 the removal takes.
    seconds(0.6);
}

Node* ProcessRun::inPanel(const std::string& name) {
    if (engine->panelList().empty()) return nullptr;
    return engine->panelList().back()->find(name);
}

std::vector<Node*> ProcessRun::widgetsInPanel(const std::string& templ) {
    std::vector<Node*> out;
    if (engine->panelList().empty()) return out;
    engine->panelList().back()->forEach([&](Node& n) {
        if (n.templ == templ) out.push_back(&n);
    });
    return out;
}

Node* ProcessRun::widgetInPanel(const std::string& templ, int nth) {
    auto all = widgetsInPanel(templ);
    return nth < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(nth)] : nullptr;
}

void ProcessRun::tap(Node* n) {
    EXPECT_NE(n, nullptr);
    if (!n) return;
    n->click();
    frame();
}

Node& ProcessRun::node(const std::string& name) {
    Node* n = screen->find(name);
    EXPECT_NE(n, nullptr) << name;
    // Stands in for a missing node so that the test can go on after the failure; it is shared by
    // all calls.
    static Node none("none");
    return n ? *n : none;
}

}  // namespace tolmo::test
