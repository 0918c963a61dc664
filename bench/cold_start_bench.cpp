// Cold start of the application to the first drawn frame of the home screen, against a bare Qt
// Quick window that loads one QML file, both offscreen. Each launch is a new process, timed from
// its start until it prints "first frame" (the app with --quit-after-first-frame Home and a
// hand-over link that admits a session). They take turns, after one unmeasured launch each; the
// medians are compared. Aim: the app takes at most 1.5 times as long.
//
// The intro screen plays its clip (3 s) before the gate admits the session, so the home screen's
// first frame comes after it. The first frame of the intro screen is measured too: what the app's
// own start costs before the clip.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ratio_report.h"
#include "support/timed_launch.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 10;
constexpr const char* kLink =
    "tolmoconstruction://mylink?language=pt-BR?ambient=bench?client=tolmo?user_id=7?user_name=Ana Souza"
    "?customer_id=2?customer_name=TOLMO DEMO CUSTOMER?fromLogin=true";

// A fresh folder beside the benchmark for the data, the desktop's folders and the programs' errors.
struct Folder {
    fs::path path = fs::current_path() / ("cold-start-bench-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        for (const char* sub : {"data", "config", "state", "cache", "runtime"}) fs::create_directories(path / sub);
        ::chmod((path / "runtime").c_str(), 0700);
    }
    ~Folder() { fs::remove_all(path); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    Folder folder;
    const auto dir = [&](const char* sub) { return (folder.path / sub).string(); };
    const std::vector<std::pair<std::string, std::string>> env = {{"QT_QPA_PLATFORM", "offscreen"},
                                                                  {"XDG_CONFIG_HOME", dir("config")},
                                                                  {"XDG_STATE_HOME", dir("state")},
                                                                  {"XDG_CACHE_HOME", dir("cache")},
                                                                  {"XDG_RUNTIME_DIR", dir("runtime")}};
    tolmo::bench::Launch app{{TOLMO_APP_PROGRAM, "--data-dir", dir("data"), "--reachability", "offline",
                              "--quit-after-first-frame", "Home", kLink},
                             env,
                             "first frame: Home",
                             dir("app-errors.log")};
    tolmo::bench::Launch intro = app;
    intro.argv[6] = "Intro";  // the screen after --quit-after-first-frame
    intro.marker = "first frame: Intro";
    tolmo::bench::Launch bare{{TOLMO_BARE_WINDOW_PROGRAM}, env, "first frame: bare", dir("bare-errors.log")};

    std::vector<double> home, introFrame, bareFrame, homeExit, introExit, bareExit;
    for (auto _ : state) {
        for (int round = -1; round < kRounds; ++round) {
            const tolmo::bench::LaunchTiming h = tolmo::bench::timeLaunch(app);
            const tolmo::bench::LaunchTiming i = tolmo::bench::timeLaunch(intro);
            const tolmo::bench::LaunchTiming b = tolmo::bench::timeLaunch(bare);
            for (const auto* t : {&h, &i, &b}) {
                if (!t->error.empty()) {
                    state.SkipWithError(t->error.c_str());
                    return;
                }
            }
            if (round < 0) continue;  // the first launch of each fills the caches
            home.push_back(h.toLineSeconds);
            introFrame.push_back(i.toLineSeconds);
            bareFrame.push_back(b.toLineSeconds);
            homeExit.push_back(h.toExitSeconds);
            introExit.push_back(i.toExitSeconds);
            bareExit.push_back(b.toExitSeconds);
        }
        state.SetIterationTime(median(home));
    }
    const double homeMs = median(home) * 1e3;
    const double introMs = median(introFrame) * 1e3;
    const double bareMs = median(bareFrame) * 1e3;
    state.counters["home_first_frame_ms"] = homeMs;
    state.counters["intro_first_frame_ms"] = introMs;
    state.counters["bare_first_frame_ms"] = bareMs;
    state.counters["home_exit_ms"] = median(homeExit) * 1e3;
    state.counters["intro_exit_ms"] = median(introExit) * 1e3;
    state.counters["bare_exit_ms"] = median(bareExit) * 1e3;
    tolmo::bench::reportRatio(state, "cold_start app intro/bare window to first frame", introMs / bareMs, 1.5);
    tolmo::bench::reportRatio(state, "cold_start app home/bare window to first frame", homeMs / bareMs, 1.5);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
