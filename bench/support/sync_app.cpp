/*
 * Runs the module on the desktop adapters and drives its frames at a fixed pace, timing each one.
 * The constructor makes the adapters first and the app from their ports; when that fails, only the
 * error is kept and reachHome reports it. So reachHome comes first and must return an empty string
 * before frames, log writing or a synchronisation pass are asked for. Both reachHome and syncPass
 * go through frame, which shares one due time among all callers.
 */
#include "support/sync_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "adapters/desktop_adapters.h"
#include "core/records/record_files.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "core/screens/app.h"
#include "core/screens/screens.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/screen.h"

namespace tolmo::bench {

namespace {

using Steady = std::chrono::steady_clock;
// The application's frame timer: a precise 16 ms timer that fires at once when it is late and does
// not catch up on the frames it missed.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);

double millisecondsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// The network as the bench says it is.
class NetworkSwitch : public Reachability {
public:
    NetworkReachability reachability() const override {
        return online ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
    bool online = false;
};

}  // namespace

// Members are destroyed in reverse order, so the app goes before the adapters, the network switch
// and the scheduler it was built on. Keep app below them when adding members.
struct SyncApp::Parts {
    SteadyClock clock;
    Scheduler scheduler{clock};
    NetworkSwitch network;
    std::unique_ptr<DesktopAdapters> adapters;
    std::unique_ptr<App> app;
    std::string error;
    Steady::time_point due = Steady::now();
};

SyncApp::SyncApp(const std::string& dataDir, const std::string& launchLink, bool online)
    : parts_(std::make_unique<Parts>()), dataDir_(dataDir) {
    DesktopOptions options;
    options.dataDir = dataDir;
    options.configDir = dataDir + "-config";
    options.stateDir = dataDir + "-state";
    options.launchLink = launchLink;
    options.reachability = "online";
    options.logToStderr = false;
    // Only the making of the adapters is timed; building the app and adding its screens come after
    // the reading.
    const auto made = Steady::now();
    auto adapters = DesktopAdapters::create(options, parts_->scheduler);
    adaptersMs_ = millisecondsSince(made);
    if (!adapters.ok()) {
        parts_->error = adapters.error();
        return;
    }
    parts_->adapters = std::move(*adapters);
    // The port is replaced before the app is built from the ports. Only in this case does
    // setOnline reach the app: with online true the adapters' own reachability stays in place.
    if (!online) parts_->adapters->ports().reachability = &parts_->network;
    parts_->app = std::make_unique<App>(parts_->adapters->ports(), parts_->scheduler);
    addModuleScreens(*parts_->app);
}

SyncApp::~SyncApp() = default;

double SyncApp::frame(const std::function<void()>& before) {
    // The wait lies outside the measured time, which begins after it; a due time already past
    // returns at once.
    std::this_thread::sleep_until(parts_->due);
    const auto start = Steady::now();
    if (before) before();
    parts_->app->frame();
    const auto end = Steady::now();
    parts_->due += kFrameInterval;
    // A late frame moves the schedule instead of leaving a backlog. Due at 100 ms and ended at
    // 110, the next is due at 116; ended at 130, the next is due at 130 and runs at once, with no
    // extra frames for those missed.
    if (parts_->due < end) parts_->due = end;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void SyncApp::restartPacing() {
    parts_->due = Steady::now();
}

void SyncApp::setOnline(bool online) {
    parts_->network.online = online;
}

App& SyncApp::app() {
    return *parts_->app;
}

Screen* SyncApp::screen() {
    return parts_->app ? parts_->app->screen() : nullptr;
}

std::string SyncApp::reachHome(double limitSeconds, std::vector<double>* frameMs) {
    if (!parts_->app) return "the adapters did not start: " + parts_->error;
    // The module is started once; a later call only goes on running frames until Home shows.
    if (!started_) {
        started_ = true;
        const auto start = Steady::now();
        parts_->app->start("Intro");
        if (frameMs) frameMs->push_back(millisecondsSince(start));
    }
    // The limit counts from here, so the time spent in start is not part of it.
    const auto limit = Steady::now() + std::chrono::duration<double>(limitSeconds);
    parts_->due = Steady::now();
    while (parts_->app->screenName() != "Home") {
        if (Steady::now() > limit) return "no home screen within the time limit (on " + parts_->app->screenName() + ")";
        const double ms = frame();
        if (frameMs) frameMs->push_back(ms);
    }
    return {};
}

ExecutionLogWriter& SyncApp::logWriter() {
    return parts_->app->logWriter();
}

// Returns a pass with no frames when there is no screen or it has no SyncOffLine controller, which
// callers can tell by an empty frameMs. The limit is checked between frames, so a pass can overrun
// it by the length of one frame.
SyncPass SyncApp::syncPass(double limitSeconds) {
    SyncPass pass;
    App& app = *parts_->app;
    SyncOffLine* sync = app.screen() ? app.screen()->controller<SyncOffLine>() : nullptr;
    if (!sync) return pass;
    const auto start = Steady::now();
    const auto limit = start + std::chrono::duration<double>(limitSeconds);
    // Resetting the due time makes the first frame run at once and keeps the time since the last
    // frame out of the pass.
    parts_->due = start;
    pass.startedAt = std::chrono::duration<double>(start.time_since_epoch()).count();
    // The call is timed with the frame it comes in, as the home screen's network check makes it.
    pass.frameMs.push_back(frame([sync] { sync->callProcessToSync(); }));
    // A pass asked for while the record index is still being sorted starts once it is in.
    while ((sync->running() || sync->waitingForIndex()) && Steady::now() < limit) pass.frameMs.push_back(frame());
    pass.seconds = std::chrono::duration<double>(Steady::now() - start).count();
    // Judged by the controller's state and not by the clock, so a pass that finishes in the very
    // frame that crosses the limit still counts as ended.
    pass.ended = !sync->running() && !sync->waitingForIndex();
    pass.failed = sync->error && sync->error->active;
    pass.storedLeft = app.ports().files ? logRecordFiles(*app.ports().files).size() : 0;
    return pass;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ranks count from 1: ten values with q 0.95 give 9.5, rounded up to rank 10, the largest;
    // five with q 0.5 give rank 3, the middle one. The clamp turns the rank 0 of q 0 into 1, the
    // smallest value.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace tolmo::bench
