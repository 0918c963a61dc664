// Every frame of the home screen on a full device: 20,000 execution-log records still to send, each
// with its result in the file a failed pass leaves, and 1,000 saved processes (200 of them without a summary, as an
// upgraded device has them) laid in the data folder before the module starts. The module runs in this process on the
// real adapters, its frame loop paced as the application's 60 Hz timer paces it, and each App::frame is timed on the
// frame thread (a tap with the frame that handles it) through each stage the technician waits for:
//
//   start         the module's start and every frame to the home screen, until the log folders
//                 are listed, the last pass's results read and the missing summaries made
//   count         idle at home for 11 s: the pending records' count every 5 s
//   pending view  its opening, until every row is in (and the time to its first rows)
//   execute list  its opening, until every saved process is listed
//   export        the support archive of every record and photo, until it is written
//   sync pass     callProcessToSync with its frame, and the pass with its automatic second pass, the
//                 platform refusing every record so that all stay pending
//
// For each stage it prints the frames, the longest and the 95th percentile, and fails (non-zero
// exit) when a frame takes more than 16 ms or the first rows of the pending view come later than
// 100 ms after the tap. Run under scripts/platform-sim-run (the bench_device target does), pinned:
//   taskset -c 10-14 cmake --build build/default --target bench_device
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/log_index.h"
#include "core/pending/pending_view.h"
#include "core/records/process_summary.h"
#include "core/records/record_files.h"
#include "core/screens/app.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/screen.h"
#include "support/device_fixture.h"
#include "support/plain_http.h"
#include "support/sync_app.h"
#include "support/sync_fixture.h"

namespace {

using namespace tolmo::bench;
using Steady = std::chrono::steady_clock;

constexpr double kFrameAimMs = 16;
constexpr double kFirstRowsAimMs = 100;
constexpr double kCountSeconds = 11;
constexpr double kStageLimitSeconds = 120;
constexpr double kPassLimitSeconds = 600;
constexpr double kAfterCloseSeconds = 1;

struct Stage {
    std::string name;
    std::vector<double> frameMs;
    std::string note;  // what else the stage measured
};

int failWith(const std::string& why) {
    std::fprintf(stderr, "bench_device_frames: %s\n", why.c_str());
    return 1;
}

double secondsSince(Steady::time_point t) {
    return std::chrono::duration<double>(Steady::now() - t).count();
}

std::size_t filesIn(const std::string& dir, const std::string& extension) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == extension) ++n;
    return n;
}

// Frames until `done` holds after one, at most `limitSeconds`; false when the limit came first.
bool framesUntil(SyncApp& app, Stage& stage, const std::function<bool()>& done, double limitSeconds) {
    const auto start = Steady::now();
    while (!done()) {
        if (secondsSince(start) > limitSeconds) return false;
        stage.frameMs.push_back(app.frame());
    }
    return true;
}

void framesFor(SyncApp& app, Stage& stage, double seconds) {
    const auto start = Steady::now();
    while (secondsSince(start) < seconds) stage.frameMs.push_back(app.frame());
}

tolmo::Node* node(SyncApp& app, const char* name) {
    return app.screen() ? app.screen()->find(name) : nullptr;
}

// A tap on `name`, handled by the frame it comes in.
double tap(SyncApp& app, const char* name, bool& found) {
    found = node(app, name) != nullptr;
    return app.frame([&app, name] {
        if (tolmo::Node* n = node(app, name)) n->click();
    });
}

std::string print(const Stage& s) {
    std::size_t over = 0;
    for (double ms : s.frameMs) over += ms > kFrameAimMs;
    const auto longest = std::max_element(s.frameMs.begin(), s.frameMs.end());
    const long at = longest == s.frameMs.end() ? -1L : static_cast<long>(longest - s.frameMs.begin());
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-13s %6zu frames, longest %7.2f ms (frame %ld), p95 %6.2f ms, over %.0f ms: %zu%s%s",
                  s.name.c_str(), s.frameMs.size(), quantile(s.frameMs, 1), at, quantile(s.frameMs, 0.95), kFrameAimMs,
                  over, s.note.empty() ? "" : "; ", s.note.c_str());
    std::string out = line;
    // Which frames, the first few: where to look.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < s.frameMs.size() && shown < 8; ++i) {
        if (s.frameMs[i] <= kFrameAimMs) continue;
        std::snprintf(line, sizeof line, "%s frame %zu: %.2f ms", shown++ ? "," : "\n    over:", i, s.frameMs[i]);
        out += line;
    }
    return out;
}

// Each stage's line as it ends.
void report(const Stage& s) {
    std::printf("%s\n", print(s).c_str());
    std::fflush(stdout);
}

}  // namespace

int main() {
    const SimAddress sim = simFromEnvironment();
    if (!sim.error.empty()) return failWith(sim.error);
    WorkFolder work("device-frames-bench");
    const std::string device = work.path + "/device";

    const DeviceShape shape;
    const auto layingStart = Steady::now();
    const LaidDevice laid = layDevice(device, shape);
    if (!laid.error.empty()) return failWith(laid.error);
    std::printf(
        "device: %d pending records (%d with a photo on the device, %d with a result of the last pass), %d saved "
        "processes (%d with a summary) laid in %.1f s\n",
        laid.records, laid.photos, laid.results, laid.savedProcesses, laid.summaries, secondsSince(layingStart));
    std::fflush(stdout);

    std::vector<Stage> stages;
    stages.reserve(6);  // each stage is filled through a reference to it
    bool found = true;
    // The network is away until the sync stage, so that no pass starts before it.
    SyncApp app(device, sim.link, false);

    Stage& start = stages.emplace_back(Stage{"start", {}, {}});
    if (std::string e = app.reachHome(kStageLimitSeconds, &start.frameMs); !e.empty()) return failWith(e);
    const std::size_t homeFrame = start.frameMs.size() - 1;
    const std::string processDir = device + tolmo::kProcessDir;
    const auto settled = [&] {
        auto* pendingView = app.screen() ? app.screen()->controller<tolmo::PendingRecordsView>() : nullptr;
        return app.app().logIndex().ready() && pendingView && pendingView->results().loaded() &&
               filesIn(processDir, tolmo::kSummaryExtension) == static_cast<std::size_t>(laid.savedProcesses);
    };
    if (!framesUntil(app, start, settled, kStageLimitSeconds))
        return failWith("the home screen did not list the logs, read the results and make the summaries in time");
    char adapters[96];
    std::snprintf(adapters, sizeof adapters, "home built in frame %zu, adapters made in %.1f ms before the start",
                  homeFrame, app.adaptersMs());
    start.note = adapters;
    report(start);

    Stage& count = stages.emplace_back(Stage{"count", {}, {}});
    framesFor(app, count, kCountSeconds);
    report(count);

    Stage& pending = stages.emplace_back(Stage{"pending view", {}, {}});
    auto* view = app.screen()->controller<tolmo::PendingRecordsView>();
    if (!view) return failWith("no pending records view");
    const auto tapped = Steady::now();
    pending.frameMs.push_back(tap(app, "btPending", found));
    if (!found) return failWith("no btPending");
    double firstRowsMs = -1;
    const auto filled = [&] {
        if (firstRowsMs < 0 && !view->rows().empty()) firstRowsMs = secondsSince(tapped) * 1000;
        return !view->filling();
    };
    if (!framesUntil(app, pending, filled, kStageLimitSeconds))
        return failWith("the pending view did not fill in time");
    const double fillSeconds = secondsSince(tapped);
    const std::size_t rows = view->rows().size();
    pending.frameMs.push_back(tap(app, "btClosePending", found));
    framesFor(app, pending, kAfterCloseSeconds);
    char pendingNote[128];
    std::snprintf(pendingNote, sizeof pendingNote, "first rows after %.1f ms (aim <= %.0f), %zu rows in %.2f s",
                  firstRowsMs, kFirstRowsAimMs, rows, fillSeconds);
    pending.note = pendingNote;
    report(pending);

    Stage& execute = stages.emplace_back(Stage{"execute list", {}, {}});
    tolmo::Node* list = node(app, "listExecute");
    if (!list) return failWith("no listExecute");
    const auto opened = Steady::now();
    execute.frameMs.push_back(tap(app, "btExecute", found));
    const auto listed = [&] { return list->children().size() >= static_cast<std::size_t>(laid.savedProcesses); };
    if (!framesUntil(app, execute, listed, kStageLimitSeconds))
        return failWith("the execute list holds " + std::to_string(list->children().size()) + " of " +
                        std::to_string(laid.savedProcesses) + " saved processes");
    const double listSeconds = secondsSince(opened);
    const std::size_t items = list->children().size();
    execute.frameMs.push_back(tap(app, "btCloseExecute", found));
    framesFor(app, execute, kAfterCloseSeconds);
    char executeNote[96];
    std::snprintf(executeNote, sizeof executeNote, "%zu items in %.2f s", items, listSeconds);
    execute.note = executeNote;
    report(execute);

    Stage& exporting = stages.emplace_back(Stage{"export", {}, {}});
    const std::string exportFolder = work.path + "/export";
    std::filesystem::create_directories(exportFolder);
    const auto exportStart = Steady::now();
    exporting.frameMs.push_back(app.frame([&] {
        if (tolmo::Node* field = node(app, "exportFolder")) field->setTextByUser(exportFolder);
    }));
    if (!view->exporting()) return failWith("the export did not start");
    if (!framesUntil(
            app, exporting, [&] { return !view->exporting(); }, kStageLimitSeconds))
        return failWith("the export did not end in time");
    if (!view->lastExport() || !view->lastExport()->ok()) return failWith("the archive was not written");
    char exportNote[96];
    std::snprintf(exportNote, sizeof exportNote, "archive written in %.2f s", secondsSince(exportStart));
    exporting.note = exportNote;
    report(exporting);

    // Every record refused, so that the pass reads, posts and reports all of them and they all stay.
    const std::string refuse =
        R"({"kind":"refuse","path":"/processes/*","description":"Revisão não está mais ativa","count":-1})";
    const PlainRun armed =
        postAll({{sim.url + "/__admin/faults", refuse}}, {"Content-Type: application/json"}, 1, 30000);
    if (armed.ok != 1) return failWith("the refusal was not armed: " + armed.firstError);
    app.setOnline(true);
    const SyncPass pass = app.syncPass(kPassLimitSeconds);
    Stage& sync = stages.emplace_back(Stage{"sync pass", pass.frameMs, {}});
    char syncNote[96];
    std::snprintf(syncNote, sizeof syncNote, "two passes in %.1f s, %zu records left", pass.seconds, pass.storedLeft);
    sync.note = syncNote;

    report(sync);
    bool overAim = false;
    for (const Stage& s : stages) overAim = overAim || quantile(s.frameMs, 1) > kFrameAimMs;
    if (!pass.ended) return failWith("the pass did not end in time");
    if (!pass.failed || pass.storedLeft != static_cast<std::size_t>(laid.records))
        return failWith("the refused records did not all stay (" + std::to_string(pass.storedLeft) + " left)");
    if (firstRowsMs < 0 || firstRowsMs > kFirstRowsAimMs) return failWith("the pending view's first rows came late");
    if (overAim) return failWith("a frame took more than 16 ms");
    return 0;
}
