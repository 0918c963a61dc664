/*
 * Plays a run of the process screen from a test, with time, files and GUIDs supplied by fakes. The
 * constructor copies a fixture's steps, diagram and session into the App's Config; open() or
 * openInApp() must follow, since they set the engine and screen pointers that the taps and lookups
 * work through. A tap clicks a node and then runs one frame, so the screen is updated before the
 * test goes on. Records are read from the fake files themselves, not through the layer that
 * injects faults.
 */
#include "logged_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/records/record_files.h"
#include "core/session/config.h"

namespace tolmo::test {

namespace {

std::filesystem::path fixtureFolder(const std::string& fixture) {
    return std::filesystem::path(TOLMO_FIXTURES_DIR) / "log" / fixture;
}

}  // namespace

std::string expectedText(const std::string& path) {
    std::string text = readFile(std::filesystem::path(TOLMO_FIXTURES_DIR) / "log" / path);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

LoggedRun::LoggedRun(const std::string& fixture) : app(ports, clock.scheduler) {
    const auto folder = fixtureFolder(fixture);
    Config& c = app.ensureConfig();
    c.jsonSteps = readFile(folder / "steps.json");
    c.jsonDiagram = readFile(folder / "diagram.json");
    const auto s = nlohmann::json::parse(readFile(folder / "session.json"));
    const auto text = [&](const char* key) { return Text{s.at(key).get<std::string>()}; };
    const auto number = [&](const char* key) { return s.at(key).get<std::int32_t>(); };
    c.language = text("language");
    c.user_id = number("user_id");
    c.user_name = text("user_name");
    c.user_email = text("user_email");
    c.customer_id = number("customer_id");
    c.processId = number("processId");
    c.processRevisionsId = number("processRevisionsId");
    c.processName = text("processName");
    c.processRevisionsComplianceCheck = number("processRevisionsComplianceCheck");
    c.processRevisionsProcessesStatusId = number("processRevisionsProcessesStatusId");
    c.processRevisionsProcessesStatusName = text("processRevisionsProcessesStatusName");
    c.processRevisionsDuration = text("processRevisionsDuration");
    c.processCustomersProcessesId = text("processCustomersProcessesId");
    c.processAssetsId = number("processAssetsId");
    c.processAssetsName = text("processAssetsName");
    c.processProcessesTypesId = number("processProcessesTypesId");
    c.processRevisionsUpdatedAt = text("processRevisionsUpdatedAt");
    at("09:00:00.000");
}

LoggedRun::~LoggedRun() {
    // Destroys the screen while the App and the fakes are still alive. After openInApp() there is
    // nothing to release here, because the App took the screen.
    process.screen.reset();
}

void LoggedRun::open() {
    process = makeProcessScreen(app, ProcessServices{log});
    engine = process.engine;
    screen = process.screen.get();
    screen->startControllers();
    frame();
}

void LoggedRun::openInApp() {
    inApp = true;
    app.addScreen("Process", [this](App& a) {
        ProcessScreen built = makeProcessScreen(a, ProcessServices{log});
        engine = built.engine;
        // A member of a local is not moved implicitly on return, so the move is spelled out.
        return std::move(built.screen);
    });
    app.addScreen("Home", [](App& a) { return std::make_unique<Screen>("Home", a.scheduler()); });
    app.start("Process");
    screen = app.screen();
    frame();
}

void LoggedRun::frame() {
    if (inApp) {
        clock.clock.advance(Seconds{clock.frameSeconds});
        app.frame();
        return;
    }
    clock.step();
    screen->update();
}

void LoggedRun::seconds(double s) {
    // Sixty frames make a second; adding 0.5 rounds to the nearest frame, so 0.3 gives 18 even if
    // the product lands just below it.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) frame();
}

void LoggedRun::at(const std::string& time) {
    int h = 0, mi = 0, sec = 0, ms = 0;
    // All four fields must be read, or the wall clock stays as it was. The last is a count of
    // milliseconds, not a fraction: .5 would mean 5 ms.
    ASSERT_EQ(std::sscanf(time.c_str(), "%d:%d:%d.%d", &h, &mi, &sec, &ms), 4) << time;
    wall.set(2026, 3, 14, h, mi, sec, ms, kRunOffset);
}

void LoggedRun::next() {
    tap(engine->nodes().btNext);
}

void LoggedRun::tap(Node* node) {
    ASSERT_NE(node, nullptr);
    node->click();
    frame();
}

Node* LoggedRun::widget(const std::string& templ, int nth) {
    std::vector<Node*> found;
    if (!engine->panelList().empty())
        engine->panelList().back()->forEach([&](Node& n) {
            if (n.templ == templ) found.push_back(&n);
        });
    // A template with fewer copies than asked for gives null, so tests can use this to ask whether
    // something is on the panel.
    return nth < static_cast<int>(found.size()) ? found[static_cast<std::size_t>(nth)] : nullptr;
}

Node* LoggedRun::button(const std::string& templ, const std::string& name, int nth) {
    Node* w = widget(templ, nth);
    // A missing widget fails here and gives null, which tap() then refuses instead of clicking.
    EXPECT_NE(w, nullptr) << templ;
    return w ? w->find(name) : nullptr;
}

void LoggedRun::validate(const std::string& value) {
    Node* w = widget("labelDecisionContent");
    ASSERT_NE(w, nullptr);
    w->find("dataInput")->setTextByUser(value);
    tap(w->find("btValidate"));
}

void LoggedRun::openHelp() {
    engine->btHelp();
    seconds(0.3);
}

std::vector<std::string> LoggedRun::recordPaths() const {
    std::vector<std::string> paths;
    for (const std::string& key : listRecordKeys(files, kLogsDir)) paths.push_back(logRecordPath(key));
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<LogSave> LoggedRun::records() const {
    std::vector<LogSave> out;
    for (const std::string& path : recordPaths()) {
        auto record = readRecordFile<LogSave>(files, path);
        EXPECT_TRUE(record.ok()) << path << ": " << (record.ok() ? "" : record.error());
        // A skipped file shifts the later records against recordPaths(), so indexes match only
        // when every file decodes.
        if (record) out.push_back(*record);
    }
    return out;
}

}  // namespace tolmo::test
