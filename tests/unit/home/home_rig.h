#pragma once
// The home screen through the App, on fakes and a virtual clock, with its controllers at hand.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/home/home_actions.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/records/record_files.h"
#include "core/screens/app.h"
#include "core/screens/home_screen.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"
#include "support/fake_ports.h"
#include "support/signed_in.h"
#include "support/test_support.h"

namespace tolmo::test {

inline constexpr const char* kHomeBase = "https://platform.test/api";
inline constexpr const char* kHomeToken = "eyJhbGciOiJIUzI1NiJ9.h0me-t0k3n";

// The ten panels the close-all action closes, then the overlays it leaves alone.
inline const std::vector<std::string> kHomePanels = {
    "panelActivities",   "panelModules", "panelSearch",      "panelResult", "panelCode",
    "panelName",         "panelExecute", "panelDelete",      "panelResume", "panelEquipmentResult",
    "panelInstructions", "panelMenu",    "panelDeleteModal", "panelModal",  "panelSession"};

// A saved process as the download leaves it; only the listed fields matter here.
inline ProcessSave savedProcess(std::int32_t id, std::int32_t type, const std::string& name) {
    ProcessSave s;
    s.processId = id;
    s.processName = name;
    s.processProcessesTypesId = type;
    s.processRevisionsUpdatedByUserName = "Ana Souza";
    s.processRevisionsUpdatedAt = "2026-02-01 10:11:12.000";
    s.jsonDiagram = "{}";
    s.jsonSteps = "{}";
    return s;
}

struct HomeRig : FakePorts {
    Frames f;
    std::unique_ptr<App> app;
    HomeButtons* buttons = nullptr;
    HomeActions* actions = nullptr;

    HomeRig() {
        http.writeRepliesTo(&files);
        http.setHandler([](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"S"}})"); });
        app = std::make_unique<App>(ports, f.scheduler);
        signIn(app->ensureConfig(), {.language = "pt-BR", .link = kHomeBase, .jwt = kHomeToken});
        app->addScreen("Home", [this](App& a) {
            HomeScreen h = makeHomeScreen(a);
            buttons = h.buttons;
            actions = h.actions;
            return std::move(h.screen);
        });
        app->addScreen("Process", [](App& a) { return std::make_unique<Screen>("Process", a.scheduler()); });
    }

    // The instructions stay closed unless a test wants them.
    void keepInstructionsClosed() { writeRecordFile(files, instructionPath(), Instruction{"NO"}); }
    void save(const ProcessSave& s) { writeSavedProcess(files, s); }

    void start() { app->start("Home"); }
    // Starts the screen and lets its opening settle: the activities panel shows.
    void startSettled() {
        start();
        run(0.5);
    }
    void run(double seconds) {
        const int n = static_cast<int>(seconds / f.frameSeconds + 0.5);
        for (int i = 0; i < n; ++i) {
            f.clock.advance(Seconds{f.frameSeconds});
            app->frame();
        }
    }

    Config& config() { return *app->config(); }
    Screen& screen() { return *app->screen(); }
    Node& node(const std::string& name) {
        Node* n = app->screen() ? app->screen()->find(name) : nullptr;
        if (!n) throw std::runtime_error("no node " + name);
        return *n;
    }
    bool shown(const std::string& name) { return node(name).visible(); }
    // A tap as the shell sends it: ignored while the node is hidden or not interactable.
    bool tap(const std::string& name) { return node(name).click(); }
    // The panels of kHomePanels that are shown.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> out;
        for (const std::string& p : kHomePanels)
            if (shown(p)) out.push_back(p);
        return out;
    }
    // The items of a saved-process list, in order.
    std::vector<Node*> items(const std::string& list) {
        std::vector<Node*> out;
        for (const auto& c : node(list).children()) out.push_back(c.get());
        return out;
    }
    static std::string part(Node& item, const std::string& name) {
        Node* n = item.find(name);
        return n ? n->text : "<none>";
    }
};

}  // namespace tolmo::test
