#pragma once
// A process screen with the App's real execution-log writer on fakes: the session and revision of
// tests/fixtures/log/<fixture>/, a pinned wall clock and GUIDs, and the record files read back.
#include <chrono>
#include <string>
#include <vector>

#include "core/engine/dynamic_content.h"
#include "core/records/local_records.h"
#include "core/screens/app.h"
#include "core/screens/process_screen.h"
#include "core/ui/screen.h"
#include "fakes/faulty_files.h"
#include "support/fake_ports.h"
#include "support/test_support.h"

namespace tolmo::test {

// The local offset of every fixture run: Brasília, three hours behind UTC.
inline constexpr std::chrono::seconds kRunOffset = -std::chrono::hours{3};

class LoggedRun {
public:
    explicit LoggedRun(const std::string& fixture = "run");
    ~LoggedRun();

    // Builds and starts the screen (the header is written then), then runs one frame.
    void open();
    // The same through the App, as the module runs: "Process" is loaded first, and "Home" is a
    // bare screen to leave for. Frames are then the App's.
    void openInApp();
    void frame();
    void seconds(double s);
    // The wall clock reads "2026-03-14 " + `time` ("09:00:05.250") from now on.
    void at(const std::string& time);

    void next();
    void tap(Node* node);
    // The nth copy of a template in the current (last) panel.
    Node* widget(const std::string& templ, int nth = 0);
    // A button of the nth copy of a template in the current panel.
    Node* button(const std::string& templ, const std::string& name, int nth = 0);
    void answerAnomaly(bool anomaly) { tap(button("labelCompliance", anomaly ? "btYes" : "btNo")); }
    void validate(const std::string& value);
    // Opens the current step's help and waits for it to be shown.
    void openHelp();
    DynamicContent& e() { return *engine; }

    // The record files of "/logs" in name order (with the fake GUIDs, the order they were made).
    std::vector<std::string> recordPaths() const;
    // Each one decoded; a file that does not decode fails the test.
    std::vector<LogSave> records() const;

    Frames clock;
    FakePorts fakes;
    FakeFiles& files = fakes.files;
    FakeWallClock& wall = fakes.wall;
    FakeGuids& guids = fakes.guids;
    FakeDiagnosticLog& diagnostics = fakes.log;
    // What the run writes through: no faults until a test plans some.
    FaultyFiles disk{files};
    Ports& ports = fakes.use(&Ports::files, disk).ports;
    App app;
    ProcessScreen process;
    DynamicContent* engine = nullptr;
    Screen* screen = nullptr;
    bool inApp = false;
    // Set before open() to hand the engine another log than the App's writer.
    ExecutionLog* log = nullptr;
};

// The text of tests/fixtures/log/<path>, without the one line break that ends the file.
std::string expectedText(const std::string& path);

}  // namespace tolmo::test
