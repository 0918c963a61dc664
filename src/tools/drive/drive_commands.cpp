/*
 * Turns one line of text into actions on the running app and prints state as JSON. Node commands
 * look their target up by path from the current screen's root, and commands that wait count their
 * seconds in frames and run them through the context's frame callback. The JSON builders only read
 * the app, its screen and its controllers, so the frames that bring the state up to date have to
 * run before them. Failures come back as a message in the outcome, not as exceptions raised here.
 */
#include "tools/drive/drive_commands.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/log/log_index.h"
#include "core/pending/pending_view.h"
#include "core/records/record_json.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// How long `sync` waits for a pass to end unless told.
constexpr double kSyncWait = 30.0;
// How long `export` waits for the archive unless told.
constexpr double kExportWait = 60.0;

// JSON text of what the module shows: a text that is not valid UTF-8 prints with U+FFFD for each
// bad byte, where dump() would throw.
template <class Json>
std::string printable(const Json& j) {
    // An indent of -1 gives compact JSON, so each result is a single line of output that a script
    // can read line by line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Most fields are left out when they are empty, so a missing key means the default. The value and
// its maximum are written together as soon as either differs from 0 and 1.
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
    // An inactive node ends the walk here, so its children are left out even if they are active
    // themselves.
    if (!n.active) return;
    out.push_back(nodeJson(n));
    for (const auto& c : n.children()) collectVisible(*c, out);
}

bool parseSeconds(const std::string& s, double& v) {
    std::istringstream in(s);
    in >> v;
    // Empty text fails the read, and only the first number counts, so "5 x" is 5. The limit of one
    // day bounds the frame count: at 60 frames a second it is 5,184,000 frames.
    return !in.fail() && std::isfinite(v) && v >= 0 && v <= 24 * 3600;
}

// The last shown node named `name` under `scope` (depth-first order: the newest panel last).
Node* lastShown(Node& scope, const std::string& name) {
    Node* found = nullptr;
    scope.forEach([&](Node& n) {
        // Each match replaces the one before, so the walk has to run to its end to leave the last
        // one.
        if (n.name == name && n.visible()) found = &n;
    });
    return found;
}

// The k-th shown node named `name` under `scope`, from 1, in depth-first (screen) order.
Node* kthShown(Node& scope, const std::string& name, int k) {
    Node* found = nullptr;
    int seen = 0;
    scope.forEach([&](Node& n) {
        // The order of the tests matters: the counter moves only for a shown node of the right
        // name, and it stops once one is found. With k = 2 the first match sets it to 1 and the
        // second is taken.
        if (!found && n.name == name && n.visible() && ++seen == k) found = &n;
    });
    return found;
}

// The newest shown page of the step view, on a screen that has one.
Node* currentPanel(Screen& screen) {
    Node* pages = screen.find("pages");
    // Null also when the pages are hidden, which makes an indexed lookup fall back to its wider
    // scope.
    if (!pages || !pages->visible()) return nullptr;
    Node* last = nullptr;
    for (const auto& c : pages->children())
        if (c->visible()) last = c.get();
    return last;
}

// One part of a path: NAME, or NAME#K with K from 1 (0 when there is no index, -1 when it is bad).
std::pair<std::string, int> splitIndex(const std::string& part) {
    const std::size_t hash = part.rfind('#');
    if (hash == std::string::npos) return {part, 0};
    const std::string digits = part.substr(hash + 1);
    int k = 0;
    for (char c : digits) {
        // The size test comes before the multiplication, so k is at most 100000 * 10 + 9 = 1000009
        // and cannot overflow an int.
        if (c < '0' || c > '9' || k > 100000) return {part, -1};
        k = k * 10 + (c - '0');
    }
    // "row#3" gives {"row", 3}, while "row#" and "row#0" both give -1, since an index counts from
    // 1.
    return {part.substr(0, hash), digits.empty() || k < 1 ? -1 : k};
}

// Walks the path from left to right, each part being searched only under the node found for the
// part before. "list/row#2" finds the last shown list, then the second shown row in it. A part
// that is not found, is empty or has a bad index gives null.
Node* resolve(Screen& screen, const std::string& path) {
    Node* scope = &screen.root();
    std::size_t start = 0;
    while (scope) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const auto [name, k] = splitIndex(part);
        if (name.empty() || k < 0) return nullptr;
        if (k == 0) {
            scope = lastShown(*scope, name);
        } else {
            // Only the first part of a path prefers the current panel; later parts stay inside the
            // node already found. One shown node of that name is enough to choose the panel, so if
            // it has two and the third is asked for, the result is null and the rest of the screen
            // is not searched.
            Node* panel = start == 0 ? currentPanel(screen) : nullptr;
            Node* inPanel = panel && kthShown(*panel, name, 1) ? panel : nullptr;
            scope = kthShown(inPanel ? *inPanel : *scope, name, k);
        }
        if (slash == std::string::npos) return scope;
        start = slash + 1;
    }
    return nullptr;
}

}  // namespace

// An app without a config yet prints an empty object, so the output is valid JSON in either case.
std::string sessionJson(App& app) {
    const Config* c = app.config();
    return c ? printable(c->shownFields()) : "{}";
}

std::string syncJson(App& app, SyncOffLine& sync) {
    nlohmann::ordered_json j;
    // This looks at the node's own flag and not at its parents, which is why the error and the
    // progress are tested together with the sync area.
    const auto on = [](const Node* n) { return n && n->active; };
    // A running pass is tested first, so it is reported as running even while an error node is
    // still active.
    if (sync.running()) {
        j["sync"] = "running";
    } else if (on(sync.btSync) && on(sync.error)) {
        j["sync"] = "failed";
    } else {
        j["sync"] = "idle";
    }
    j["progress"] = sync.progressSync ? sync.progressSync->value : 0.0;
    j["progressShown"] = on(sync.btSync) && on(sync.progressSync);
    j["errorShown"] = on(sync.btSync) && on(sync.error);
    j["stored"] = app.ports().files ? logRecordFiles(*app.ports().files).size() : 0;
    j["damaged"] = app.ports().files ? damagedRecordFiles(*app.ports().files).size() : 0;
    return printable(j);
}

// Frames the pending command waits at most for the list to fill.
constexpr int kPendingFillFrames = 100000;

std::string pendingJson(PendingRecordsView& view) {
    nlohmann::ordered_json j;
    // The view's nodes may be unset; a missing one reads as empty text, so the keys are present in
    // every answer.
    const auto textOf = [](const Node* n) { return n ? n->text : std::string{}; };
    j["entry"] = textOf(view.entryText);
    j["empty"] = view.noPending && view.noPending->active;
    j["records"] = nlohmann::ordered_json::array();
    for (const PendingRecord& record : view.rows()) {
        nlohmann::ordered_json r;
        r["record"] = record.file;
        r["logId"] = record.logId;
        r["process"] = view.processText(record);
        r["step"] = view.stepText(record);
        r["time"] = view.timeText(record);
        r["evidence"] = view.evidenceText(record);
        r["evidenceFiles"] = record.evidenceFiles.size();
        r["state"] = record.damaged ? "damaged" : PendingRecordsView::stateName(record.result.state);
        r["stateText"] = view.stateText(record);
        j["records"].push_back(std::move(r));
    }
    // The list as shown: a row per run, and the header of the runs the platform took.
    j["runs"] = nlohmann::ordered_json::array();
    // Stands in for a list that is not bound, so the reference below has something to refer to and
    // the runs print as an empty array.
    const RowList empty;
    const RowList& items = view.listPending && view.listPending->rows ? *view.listPending->rows : empty;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ListRow& item = items[i];
        nlohmann::ordered_json r;
        r["tag"] = item.tags.empty() ? std::string{} : item.tags.front();
        // Each text of the row becomes a key named after the part that shows it, so the keys
        // follow the row's own texts.
        for (const auto& [part, text] : item.texts) r[part] = text;
        j["runs"].push_back(std::move(r));
    }
    return printable(j);
}

std::string exportJson(PendingRecordsView& view) {
    nlohmann::ordered_json j;
    const auto& outcome = view.lastExport();
    // Indexed by the numeric value of the failure, so the names must stay in the order of that
    // enum, and a value added there needs a name here.
    const char* failures[] = {"none", "not-writable", "no-space", "source-unreadable", "other"};
    j["ok"] = outcome && outcome->ok();
    j["archive"] = outcome ? outcome->path : std::string{};
    j["failure"] = outcome ? failures[static_cast<int>(outcome->failure)] : "nothing-written";
    j["status"] = view.exportStatus ? view.exportStatus->text : std::string{};
    return printable(j);
}

std::string visibleNodesJson(App& app) {
    nlohmann::ordered_json j;
    j["screen"] = app.screenName();
    j["nodes"] = nlohmann::ordered_json::array();
    if (Screen* s = app.screen()) {
        // Starts at the root's children, so the root itself is not listed.
        for (const auto& c : s->root().children()) collectVisible(*c, j["nodes"]);
    }
    return printable(j);
}

// Compares the command word with one block after another, each of which returns, so a line that
// reaches the end is unknown. Blank lines and lines starting with # succeed and do nothing.
// Commands that act on the screen mostly run a frame before returning, but click and type do not,
// so their effects may need a following run.
CommandOutcome runDriveCommand(DriveContext& ctx, const std::string& rawLine, std::ostream& out) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd[0] == '#') return {};
    std::string rest;
    // Drops the spaces after the command word but keeps those inside the argument, so links, file
    // names and texts may contain spaces. Without an argument the read fails and the text stays
    // empty.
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
        // Rounds to whole frames: 0.5 seconds at 60 frames a second is 30 frames, and less than
        // half a frame runs none.
        const long frames = std::lround(seconds / ctx.frameSeconds);
        for (long i = 0; i < frames; ++i) ctx.frame();
        return {};
    }
    if (cmd == "until") {
        std::istringstream args(rest);
        std::string name, secondsText;
        args >> name >> secondsText;
        double seconds = 0;
        if (name.empty() || !parseSeconds(secondsText, seconds))
            return {false, false, "until: expected SCREEN SECONDS"};
        const long frames = std::lround(seconds / ctx.frameSeconds);
        // The test comes before the frame and the bound is inclusive, so 60 frames give 61 tests,
        // the first before any frame has run. A wait of 0 seconds thus succeeds when the screen is
        // already shown.
        for (long i = 0; i <= frames; ++i) {
            if (ctx.app.screenName() == name) return {};
            ctx.frame();
        }
        return {false, false, "until: screen " + name + " not reached (now " + ctx.app.screenName() + ")"};
    }
    if (cmd == "until-gone") {
        std::istringstream args(rest);
        std::string name, secondsText;
        args >> name >> secondsText;
        double seconds = 0;
        if (name.empty() || !parseSeconds(secondsText, seconds))
            return {false, false, "until-gone: expected NAME SECONDS"};
        const long frames = std::lround(seconds / ctx.frameSeconds);
        for (long i = 0; i <= frames; ++i) {
            // Fetched anew in each round because a frame may change the screen. Having no screen
            // at all counts as gone.
            Screen* s = ctx.app.screen();
            Node* n = s ? s->find(name) : nullptr;
            if (!n || !n->visible()) return {};
            ctx.frame();
        }
        return {false, false, "until-gone: " + name + " still shown"};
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
            // The text is the rest of the line with its inner spaces; with none given, an empty
            // text is typed.
            std::getline(args >> std::ws, text);
            n->setTextByUser(text);
        }
        return {};
    }
    if (cmd == "open") {
        std::int32_t id = 0;
        std::istringstream args(rest);
        // A number too large for 32 bits fails the read and is reported like a missing one.
        if (!(args >> id)) return {false, false, "open: expected a process id"};
        auto opened = openSavedProcess(ctx.app, id);
        if (!opened.ok()) return {false, false, "open: " + opened.error()};
        // A screen change takes effect only at the end of a frame, so one is run before the next
        // command looks at the screen.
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
    if (cmd == "qr") {
        if (rest.empty()) return {false, false, "qr: missing FILE"};
        if (!ctx.scanQr) return {false, false, "qr: no QR scanner in this driver"};
        const std::string error = ctx.scanQr(rest);
        if (!error.empty()) return {false, false, "qr: " + error};
        ctx.frame();
        return {};
    }
    if (cmd == "notes") {
        Screen* s = ctx.app.screen();
        // Searched by plain name and not through the path lookup, which would pass over a notes
        // input that is not shown.
        Node* notes = s && s->name() == "Process" ? s->find("notes") : nullptr;
        if (!notes) return {false, false, "notes: not on the process screen"};
        notes->setTextByUser(rest);
        ctx.frame();
        return {};
    }
    if (cmd == "dictate") {
        if (!ctx.dictate) return {false, false, "dictate: no speech recogniser in this driver"};
        if (!ctx.dictate(rest)) return {false, false, "dictate: dictation is not running (click btMicOn first)"};
        // One frame each for the partial result, the final result and the end of speech.
        for (int i = 0; i < 3; ++i) ctx.frame();
        return {};
    }
    if (cmd == "session") {
        out << sessionJson(ctx.app) << "\n";
        out.flush();
        return {};
    }
    if (cmd == "sync") {
        double seconds = kSyncWait;
        if (!rest.empty() && !parseSeconds(rest, seconds)) return {false, false, "sync: expected seconds"};
        Screen* s = ctx.app.screen();
        SyncOffLine* sync = s ? s->controller<SyncOffLine>() : nullptr;
        if (!sync) return {false, false, "sync: not on the home screen"};
        // The same limit applies to each of the two waits below, so the default of 30 seconds
        // allows 1800 frames for the listing and another 1800 for the pass.
        const long frames = std::lround(seconds / ctx.frameSeconds);
        // A pass starts once the record folders are listed, a few frames after the home screen.
        for (long i = 0; i < frames && !ctx.app.logIndex().ready(); ++i) ctx.frame();
        // As the user would: a tap on a failed sync area, else a pass as the network check starts one.
        if (!sync->running()) {
            if (sync->error && sync->error->active && sync->btSync)
                sync->btSync->click();
            else
                sync->callProcessToSync();
        }
        for (long i = 0; i < frames && sync->running(); ++i) ctx.frame();
        // The replies of the last frame are handled by the next.
        ctx.frame();
        // Running out of time is not an error here: the command succeeds and the state is printed
        // as "running", so a script has to read it.
        out << syncJson(ctx.app, *sync) << "\n";
        out.flush();
        return {};
    }
    if (cmd == "pending" || cmd == "export") {
        Screen* s = ctx.app.screen();
        PendingRecordsView* view = s ? s->controller<PendingRecordsView>() : nullptr;
        if (!view) return {false, false, cmd + ": not on the home screen"};
        if (cmd == "pending") {
            view->open();
            ctx.frame();
            // The list fills a page a frame.
            for (int i = 0; i < kPendingFillFrames && view->filling(); ++i) ctx.frame();
            out << pendingJson(*view) << "\n";
            out.flush();
            return {};
        }
        std::istringstream args(rest);
        std::string folder, secondsText;
        args >> folder >> secondsText;
        double seconds = kExportWait;
        if (folder.empty() || (!secondsText.empty() && !parseSeconds(secondsText, seconds)))
            return {false, false, "export: expected DIR [SECONDS]"};
        // Tested before the view is opened or the folder typed, so a refused command leaves the
        // export under way as it is.
        if (view->exporting()) return {false, false, "export: an export is under way"};
        view->open();
        // As the folder picker does: the chosen folder typed into the view's field.
        Node* field = s->find("exportFolder");
        if (!field) return {false, false, "export: no folder field"};
        field->setTextByUser(folder);
        const long frames = std::lround(seconds / ctx.frameSeconds);
        for (long i = 0; i < frames && view->exporting(); ++i) ctx.frame();
        // Unlike sync, a timeout fails the command and prints no JSON. The export is not
        // cancelled, so a later export command may be refused until it ends.
        if (view->exporting()) return {false, false, "export: the archive was not written in time"};
        out << exportJson(*view) << "\n";
        out.flush();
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
