#include "tools/drive/drive_commands.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/app/app.h"
#include "core/catalog/saved_process.h"

namespace tolmo {

namespace {

nlohmann::ordered_json nodeJson(const Node& n) {
    nlohmann::ordered_json j;
    j["name"] = n.name;
    if (!n.templ.empty()) j["templ"] = n.templ;
    if (!n.text.empty()) j["text"] = n.text;
    j["interactable"] = n.interactable;
    if (n.value != 0 || n.maxValue != 1) {
        j["value"] = n.value;
        j["maxValue"] = n.maxValue;
    }
    if (!n.tags().empty()) j["tags"] = n.tags();
    if (!n.media.empty()) j["media"] = n.media;
    if (n.picture) j["picture"] = {{"width", n.picture->width}, {"height", n.picture->height}};
    return j;
}

void collectVisible(const Node& n, nlohmann::ordered_json& out) {
    if (!n.active) return;
    out.push_back(nodeJson(n));
    for (const auto& c : n.children()) collectVisible(*c, out);
}

bool parseSeconds(const std::string& s, double& v) {
    std::istringstream in(s);
    in >> v;
    return !in.fail() && std::isfinite(v) && v >= 0 && v <= 24 * 3600;
}

// The last shown node named `name` under `scope` (depth-first order: the newest panel last).
Node* lastShown(Node& scope, const std::string& name) {
    Node* found = nullptr;
    scope.forEach([&](Node& n) {
        if (n.name == name && n.visible()) found = &n;
    });
    return found;
}

Node* resolve(Screen& screen, const std::string& path) {
    Node* scope = &screen.root();
    std::size_t start = 0;
    while (scope) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) return nullptr;
        scope = lastShown(*scope, part);
        if (slash == std::string::npos) return scope;
        start = slash + 1;
    }
    return nullptr;
}

}  // namespace

std::string visibleNodesJson(App& app) {
    nlohmann::ordered_json j;
    j["screen"] = app.screenName();
    j["nodes"] = nlohmann::ordered_json::array();
    if (Screen* s = app.screen()) {
        for (const auto& c : s->root().children()) collectVisible(*c, j["nodes"]);
    }
    return j.dump();
}

CommandOutcome runDriveCommand(DriveContext& ctx, const std::string& rawLine, std::ostream& out) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd[0] == '#') return {};
    std::string rest;
    std::getline(in >> std::ws, rest);

    if (cmd == "quit") return {true, true, {}};
    if (cmd == "link") {
        if (rest.empty()) return {false, false, "link: missing URL"};
        ctx.deliverLink(rest);
        return {};
    }
    if (cmd == "run") {
        double seconds = 0;
        if (!parseSeconds(rest, seconds)) return {false, false, "run: expected seconds"};
        const long frames = std::lround(seconds / ctx.frameSeconds);
        for (long i = 0; i < frames; ++i) ctx.frame();
        return {};
    }
    if (cmd == "until") {
        std::istringstream args(rest);
        std::string name, secondsText;
        args >> name >> secondsText;
        double seconds = 0;
        if (name.empty() || !parseSeconds(secondsText, seconds)) return {false, false, "until: expected SCREEN SECONDS"};
        const long frames = std::lround(seconds / ctx.frameSeconds);
        for (long i = 0; i <= frames; ++i) {
            if (ctx.app.screenName() == name) return {};
            ctx.frame();
        }
        return {false, false, "until: screen " + name + " not reached (now " + ctx.app.screenName() + ")"};
    }
    if (cmd == "click" || cmd == "type") {
        std::istringstream args(rest);
        std::string name;
        args >> name;
        Screen* s = ctx.app.screen();
        Node* n = s && !name.empty() ? resolve(*s, name) : nullptr;
        if (!n) return {false, false, cmd + ": no node named " + name};
        if (cmd == "click") {
            if (!n->click()) return {false, false, "click: " + name + " is hidden or not interactable"};
        } else {
            std::string text;
            std::getline(args >> std::ws, text);
            n->setTextByUser(text);
        }
        return {};
    }
    if (cmd == "open") {
        std::int32_t id = 0;
        std::istringstream args(rest);
        if (!(args >> id)) return {false, false, "open: expected a process id"};
        auto opened = openSavedProcess(ctx.app, id);
        if (!opened.ok()) return {false, false, "open: " + opened.error()};
        ctx.frame();
        return {};
    }
    if (cmd == "evidence") {
        if (rest.empty()) return {false, false, "evidence: missing FILE"};
        if (!ctx.giveEvidence) return {false, false, "evidence: no camera service in this driver"};
        ctx.giveEvidence(rest);
        ctx.frame();
        return {};
    }
    if (cmd == "screen") {
        out << visibleNodesJson(ctx.app) << "\n";
        out.flush();
        return {};
    }
    return {false, false, "unknown command: " + cmd};
}

}  // namespace tolmo
