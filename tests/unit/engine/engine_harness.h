#pragma once
// A process screen on a virtual clock with fakes: loads a fixture revision into the session and
// the data directory, records the execution log calls and capture requests, and finds the widgets
// of the current panel.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/engine/dynamic_content.h"
#include "core/log/execution_log.h"
#include "core/screens/app.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "core/ui/screen.h"
#include "fakes/fake_camera.h"
#include "support/fake_ports.h"
#include "support/revision_fixture.h"
#include "support/test_support.h"

namespace tolmo::test {

// What the engine held when it asked for a record.
struct LogCall {
    std::string type;
    std::string actualStepId;
    std::int32_t indexContentEpiTool = 0;
    std::int32_t mark = 0;
    std::int32_t selected = 0;
    std::string dataInput;
    std::vector<std::string> choices;
    bool operator==(const LogCall&) const = default;
};
void PrintTo(const LogCall& c, std::ostream* os);

// Takes the records the engine hands over, stores nothing, and notes what the engine held at
// that moment (`engine` is set when the screen is built).
class RecordingLog : public ExecutionLog {
public:
    Status writeHeader(const HeaderRecord&) override { return note("start"); }
    Status writeStep(const StepRecord& r) override {
        steps.push_back(r);
        return note(r.kind.text());
    }
    Status writeStatus(const StatusRecord&) override { return note("finish"); }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.type);
        return out;
    }
    DynamicContent* engine = nullptr;
    std::vector<LogCall> calls;
    std::vector<StepRecord> steps;  // every step record handed over, as it was

private:
    Status note(const std::string& type) {
        const DynamicContent& e = *engine;
        calls.push_back({type, e.runState().actualStepId, e.runState().indexContentEpiTool,
                         e.answers().compliance_check_not_ok, e.answers().selectedDeciosion,
                         e.answers().dataInputDecision, e.answers().alternativeChoice});
        return Ok{};
    }
};

// The camera of a run: records the type of each request and, while `succeed` holds, answers at
// once with a picked photo or video (kPhoto, kVideo); otherwise the request waits for the test.
class RecordingCapture : public FakeCamera {
public:
    static constexpr const char* kPhoto = "/home/tech/Pictures/pump.jpg";
    static constexpr const char* kVideo = "/home/tech/Videos/valve.mp4";
    RecordingCapture();
    AsyncResult<CaptureResult> capture(CaptureKind kind) override;
    std::vector<std::string> requests;
    bool succeed = true;
};

// Reads the pixel size of JPEG (from its frame header) and PNG (from IHDR) bytes.
class SizeDecoder : public ImageDecoder {
public:
    Result<DecodedImage> decode(const std::string& bytes) const override;
    mutable int decodes = 0;
};

class ProcessRun {
public:
    // Loads tests/fixtures/revisions/<fixture> into the session and the fake data directory.
    explicit ProcessRun(const std::string& fixture, const std::string& language = "en");
    // A revision given as texts, with no media.
    ProcessRun(const std::string& stepsJson, const std::string& diagramJson, const std::string& language,
               int compliance);
    ~ProcessRun();

    // Builds and starts the screen, then runs one frame.
    void open();
    // One frame of 1/60 s: the frame loop, then the screen's update.
    void frame();
    void frames(int n);
    void seconds(double s);

    // Presses Next or Back, then one frame.
    void next();
    void back();
    // Back and the 0.5 s until the left panel is removed.
    void backAndSettle();

    // A node of the current (last) panel: by name, or the first copy of a template.
    Node* inPanel(const std::string& name);
    Node* widgetInPanel(const std::string& templ, int nth = 0);
    std::vector<Node*> widgetsInPanel(const std::string& templ);
    // Taps a node, then one frame. Fails the test when the node is missing.
    void tap(Node* node);

    DynamicContent& e() { return *engine; }
    Node& node(const std::string& name);

    Frames clock;
    FakePorts fakes;
    FakeFiles& files = fakes.files;
    SizeDecoder images;
    FakePreferences& preferences = fakes.preferences;
    FakeVideoBackend& video = fakes.video;
    FakeDiagnosticLog& diagnostics = fakes.log;
    Ports& ports = fakes.ports;
    App app;
    RecordingLog log;
    RecordingCapture capture;
    ProcessScreen process;
    DynamicContent* engine = nullptr;
    Screen* screen = nullptr;

private:
    // The ports a process screen uses beyond the rig's defaults: this rig's decoder and capture.
    void plugProcessPorts();
};

}  // namespace tolmo::test
