// A revision on the process screen: the steps and diagram JSON read into the typed records as
// the screen reads them, then a walk of the engine on fakes and a virtual clock. Next, Back and
// the answers to what the current panel shows are pressed as the input's action bytes say; the
// camera answers captures as they say too. The App's execution-log writer stores every record in
// the fake data directory, and each record file it stored must read back.
//
// Input: steps JSON, a NUL byte, diagram JSON, a NUL byte, then the actions. The first action
// byte picks the run's settings (compliance check, language); each later byte is one action.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/dynamic_content.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "core/screens/app.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "core/ui/screen.h"
#include "fakes/fake_camera.h"
#include "fakes/fake_diagnostic_log.h"
#include "fakes/fake_files.h"
#include "fakes/fake_guids.h"
#include "fakes/fake_image_decoder.h"
#include "fakes/fake_preferences.h"
#include "fakes/fake_wall_clock.h"

namespace tolmo {
namespace {

constexpr std::int32_t kProcessId = 41;
constexpr std::size_t kMaxActions = 100;
constexpr double kFrame = 1.0 / 60.0;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_revision: %s\n", what);
    std::abort();
}

// A camera without a device: a capture waits until an action answers it, unless `answerAtOnce`
// picks a photo or a video at once.
class WalkCamera : public test::FakeCamera {
public:
    static constexpr const char* kPhoto = "/home/tech/Pictures/pump.jpg";
    static constexpr const char* kVideo = "/home/tech/Videos/valve.mp4";

    WalkCamera() {
        present = false;
        media[kPhoto] = "\xFF\xD8\xFF\xE0 photo \xFF\xD9";
        media[kVideo] = std::string(
            "\0\0\0\x18"
            "ftypmp42 video",
            18);
    }
    AsyncResult<CaptureResult> capture(CaptureKind kind) override {
        AsyncResult<CaptureResult> result = FakeCamera::capture(kind);
        if (answerAtOnce) deliver(kind == CaptureKind::Photo ? kPhoto : kVideo);
        return result;
    }
    // Answers the oldest waiting capture, if any: with a file of its kind, a file that cannot be
    // read, a failure or a cancellation.
    void answer(unsigned how) {
        const bool video = !requested().empty() && requested().back() == CaptureKind::Video;
        switch (how & 3) {
            case 0:
                deliver(video ? kVideo : kPhoto);
                break;
            case 1:
                deliver("/home/tech/missing.jpg");
                break;
            case 2:
                failNext("camera busy");
                break;
            default:
                cancelNext();
                break;
        }
    }
    bool answerAtOnce = true;
};

// Texts typed into a value input: numbers in several forms, the texts the fixtures expect, junk.
const char* const kInputs[] = {"",    "0",  "1",     "-1", "2.5",  "1,5", "abc", "1e308", "99999999999999999999",
                               "nan", "15", "40000", "OK", " ok ", "-0",  "5",   "+7",    "0x10"};

class Walk {
public:
    Walk(const std::string& steps, const std::string& diagram, std::uint8_t settings) : app(ports, scheduler) {
        ports.files = &files;
        ports.images = &images;
        ports.preferences = &preferences;
        ports.log = &diagnostics;
        ports.camera = &camera;
        files.outside = [this](const std::string& path) { return camera.file(path); };
        ports.screenCapture = &screenCapture;
        ports.guids = &guids;
        ports.wallClock = &wallClock;
        wallClock.set(2024, 5, 6, 7, 8, 9);
        Config& c = app.ensureConfig();
        static const char* const kLanguages[] = {"en", "pt-BR", "es-419", "xx"};
        c.language = kLanguages[settings & 3];
        c.processRevisionsComplianceCheck = (settings & 4) ? 1 : 0;
        c.processId = kProcessId;
        c.processName = "Fuzzed process";
        c.jsonSteps = steps;
        c.jsonDiagram = diagram;
        // A few media files under the item ids the seed revisions use, one of them undecodable.
        for (const char* id : {"c2", "h2", "q2", "epi1", "epi2", "1", "2"})
            files.put(processMediaPath(kProcessId, id, ".jpg"), test::FakeImageDecoder::image(640, 480));
        files.put(processMediaPath(kProcessId, "epi3", ".jpg"), "not a picture");
        files.put(pictogramImagePath(3), test::FakeImageDecoder::image(64, 64));
        files.put(pictogramImagePath(5), test::FakeImageDecoder::image(4000, 10));
    }
    ~Walk() { process.screen.reset(); }

    void open() {
        process = makeProcessScreen(app, ProcessServices{});
        screen = process.screen.get();
        engine = process.engine;
        screen->startControllers();
        frame();
    }

    void frame() {
        clock.advance(Seconds{kFrame});
        scheduler.tick();
        screen->update();
        check();
    }
    // Time passing: a few long frames, so that waits and animations due meanwhile run in order.
    void seconds(double s) {
        for (int i = 0; i < 4; ++i) {
            clock.advance(Seconds{s / 4});
            frame();
        }
    }
    void tap(Node* n) {
        if (n) n->click();
        frame();
    }

    // The n-th (wrapping) visible node called `name` in the current panel.
    Node* inPanel(const std::string& name, unsigned n) {
        if (engine->panelList().empty()) return nullptr;
        std::vector<Node*> found;
        engine->panelList().back()->forEach([&](Node& node) {
            if (node.name == name && node.visible()) found.push_back(&node);
        });
        return found.empty() ? nullptr : found[n % found.size()];
    }
    // The n-th (wrapping) visible button of the whole screen.
    Node* anyButton(unsigned n) {
        std::vector<Node*> found;
        screen->root().forEach([&](Node& node) {
            if (node.name.rfind("bt", 0) == 0 && node.visible()) found.push_back(&node);
        });
        return found.empty() ? nullptr : found[n % found.size()];
    }

    void act(std::uint8_t b) {
        const unsigned arg = b >> 3;
        switch (b & 7) {
            case 0:
            case 1:
                tap(engine->nodes().btNext);
                break;
            case 2:
                tap(engine->nodes().btBack);
                if (arg & 1) seconds(0.6);
                break;
            case 3:
                tap(inPanel("btYes", arg));
                break;
            case 4:
                tap(inPanel("btNo", arg));
                break;
            case 5:
                tap(inPanel("btAlternative", arg));
                break;
            case 6:
                if (Node* input = inPanel("dataInput", 0)) input->setTextByUser(kInputs[arg % std::size(kInputs)]);
                tap(inPanel("btValidate", 0));
                break;
            default:
                switch (arg & 7) {
                    case 0:
                        camera.answerAtOnce = (arg & 8) == 0;
                        tap(engine->nodes().btEvidence);
                        break;
                    case 1:
                        tap(screen->find("btHelp"));
                        break;
                    case 2:
                        tap(inPanel("btImage", arg >> 3));
                        break;
                    case 3:
                        tap(screen->find("btCloseImageFull"));
                        break;
                    case 4:
                        tap(screen->find("btCloseModal"));
                        break;
                    case 5:
                        tap(anyButton(arg >> 3));
                        break;
                    case 6:
                        camera.answer(arg >> 3);
                        seconds(0.5);
                        break;
                    default:
                        if ((arg >> 3) == 3) {
                            // The data folder fills up, or has room again: records cannot be stored.
                            full = !full;
                            files.setFull(full);
                            frame();
                            break;
                        }
                        wallClock.advance(std::chrono::milliseconds{1000 << (arg >> 3)});
                        seconds((arg >> 3) == 0 ? 2 : 10);
                        break;
                }
        }
    }

    void print(std::uint8_t action) {
        std::fprintf(stderr, "action %3u/%u: step '%s' (%s) page %d item %d, %zu panels, next %d back %d\n",
                     action & 7u, action >> 3u, engine->runState().actualStepId.c_str(),
                     engine->runState().actualStep.c_str(), engine->runState().page,
                     engine->runState().indexContentEpiTool, engine->panelList().size(),
                     engine->nodes().btNext->interactable, engine->nodes().btBack->interactable);
    }

    // Every record file the log writer stored reads back as a log record; its JSON parses when
    // the diagram text, which it carries verbatim, does.
    void checkStoredRecords(const std::string& diagram) {
        const bool diagramParses = diagram.empty() || parseJson(diagram).ok();
        for (const std::string& path : files.filePaths()) {
            if (path.rfind(kLogsDir, 0) != 0) continue;
            const auto bytes = files.get(path);
            auto record = decodeRecord<LogSave>(bytes ? *bytes : Bytes{});
            if (!record) broken("a stored log record does not read back");
            if (diagramParses && !parseJson(orEmpty(record->jsonHeader)).ok())
                broken("a stored log record is not JSON");
        }
    }

    // What must hold after every frame, whatever the revision.
    void check() {
        const auto& panels = engine->panelList();
        for (Node* p : panels)
            if (p->parent() != engine->nodes().pages) broken("a listed panel is not in the paged view");
        if (engine->nodes().scrollSnap->value < 0) broken("panel in view before the first");
    }

    ManualClock clock;
    Scheduler scheduler{clock};
    test::FakeFiles files;
    test::FakeImageDecoder images;
    test::FakePreferences preferences;
    test::FakeDiagnosticLog diagnostics;
    WalkCamera camera;
    test::FakeScreenCapture screenCapture;
    test::FakeGuids guids;
    test::FakeWallClock wallClock;
    Ports ports;
    App app;
    bool full = false;
    ProcessScreen process;
    Screen* screen = nullptr;
    DynamicContent* engine = nullptr;
};

// The next part of the input up to a NUL byte (or its end).
std::string_view nextPart(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

}  // namespace
}  // namespace tolmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string steps(tolmo::nextPart(rest));
    const std::string diagram(tolmo::nextPart(rest));
    const std::uint8_t settings = rest.empty() ? 0 : static_cast<std::uint8_t>(rest.front());
    if (!rest.empty()) rest.remove_prefix(1);

    // TOLMO_FUZZ_TRACE=1 prints the engine's state after each action, to read a found input.
    static const bool trace = std::getenv("TOLMO_FUZZ_TRACE") != nullptr;
    tolmo::Walk walk(steps, diagram, settings);
    walk.open();
    for (std::size_t i = 0; i < rest.size() && i < tolmo::kMaxActions; ++i) {
        walk.act(static_cast<std::uint8_t>(rest[i]));
        if (trace) walk.print(static_cast<std::uint8_t>(rest[i]));
    }
    walk.checkStoredRecords(diagram);
    return 0;
}
