// Cold start of the application to the first drawn frame of the intro and of the home screen,
// against a bare Qt Quick window that loads one QML file and against the same window drawn with
// the Controls style the app uses (Material), all offscreen. Each launch is a new process, timed
// from its start until it prints "first frame" (the app with --quit-after-first-frame and a
// hand-over link that admits a session). They take turns, after one unmeasured launch each; the
// medians are compared. Aims: the intro's first frame at most 1.5 times the Controls window's and
// at most 2.5 times the bare window's.
//
// The intro screen plays its clip (3 s) before the gate admits the session, so the home screen's
// first frame comes after it; that launch's peak memory is the peak at the home screen (aim: at
// most 150 MiB). Three launches time a quit, from the line the app prints as it begins to quit
// until it has exited (aim: under 200 ms each): one second into the intro's clip, at the home
// screen (five seconds in), and on the process screen while a step's video plays (a saved process,
// the tour fixture with its 65-second video, opened and played by --play-video).
//
// Each figure is printed as min/median/max over the rounds.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
        for (const char* sub : {"data", "video-data", "config", "state", "cache", "runtime"})
            fs::create_directories(path / sub);
        ::chmod((path / "runtime").c_str(), 0700);
    }
    ~Folder() { fs::remove_all(path); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printSpread(const char* name, const std::vector<double>& v, const char* unit) {
    if (v.empty()) return;
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    std::printf("cold_start %s: %.1f/%.1f/%.1f %s (min/median/max of %zu)\n", name, *lo, median(v), *hi, unit,
                v.size());
}

// The tour laid out as a saved process (id 41), its step video the 65-second one.
std::string layVideoProcess(const fs::path& data) {
    const std::string command = std::string("'") + TOLMO_FIXTURE_PROGRAM + "' install '" + TOLMO_FIXTURES_DIR +
                                "/revisions/tour' '" + data.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return "tolmo-fixture could not install the tour";
    std::error_code error;
    fs::copy_file(fs::path(TOLMO_FIXTURES_DIR) / "media/video-65s.mp4", data / "process/41-c3.mp4",
                  fs::copy_options::overwrite_existing, error);
    return error ? "the tour's video: " + error.message() : std::string();
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    Folder folder;
    const auto dir = [&](const char* sub) { return (folder.path / sub).string(); };
    if (const std::string laid = layVideoProcess(folder.path / "video-data"); !laid.empty()) {
        state.SkipWithError(laid.c_str());
        return;
    }
    const std::vector<std::pair<std::string, std::string>> env = {{"QT_QPA_PLATFORM", "offscreen"},
                                                                  {"XDG_CONFIG_HOME", dir("config")},
                                                                  {"XDG_STATE_HOME", dir("state")},
                                                                  {"XDG_CACHE_HOME", dir("cache")},
                                                                  {"XDG_RUNTIME_DIR", dir("runtime")}};
    const auto launch = [&](std::vector<std::string> argv, const char* marker, const char* errors) {
        tolmo::bench::Launch l;
        l.argv = std::move(argv);
        l.env = env;
        l.marker = marker;
        l.stderrPath = dir(errors);
        return l;
    };
    const auto appLaunch = [&](std::vector<std::string> extra, const char* marker, const char* errors,
                               const char* data = "data") {
        std::vector<std::string> argv = {TOLMO_APP_PROGRAM, "--data-dir", dir(data), "--reachability", "offline"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(kLink);
        return launch(std::move(argv), marker, errors);
    };
    const tolmo::bench::Launch app =
        appLaunch({"--quit-after-first-frame", "Home"}, "first frame: Home", "app-errors.log");
    const tolmo::bench::Launch intro =
        appLaunch({"--quit-after-first-frame", "Intro"}, "first frame: Intro", "intro-errors.log");
    const tolmo::bench::Launch bare = launch({TOLMO_BARE_WINDOW_PROGRAM}, "first frame: bare", "bare-errors.log");
    const tolmo::bench::Launch controls =
        launch({TOLMO_BARE_WINDOW_PROGRAM, "--controls"}, "first frame: controls", "controls-errors.log");
    // Told to quit one second in, while the intro's clip plays.
    tolmo::bench::Launch quit = appLaunch({"--quit-after", "1"}, "quitting", "quit-errors.log");
    quit.quitMarker = "quitting";
    tolmo::bench::Launch homeQuit = appLaunch({"--quit-after", "5"}, "quitting", "home-quit-errors.log");
    homeQuit.quitMarker = "quitting";
    tolmo::bench::Launch videoQuit =
        appLaunch({"--play-video", "41"}, "demo road: playing", "video-quit-errors.log", "video-data");
    videoQuit.quitMarker = "demo road: playing";

    std::vector<double> home, introFrame, bareFrame, controlsFrame, homeExit, introExit, bareExit, quitTime;
    std::vector<double> homeQuitTime, videoQuitTime;
    std::vector<double> homePeak, introPeak, barePeak, controlsPeak;
    const auto ms = [](double seconds) { return seconds * 1e3; };
    for (auto _ : state) {
        for (int round = -1; round < kRounds; ++round) {
            const tolmo::bench::LaunchTiming h = tolmo::bench::timeLaunch(app);
            const tolmo::bench::LaunchTiming i = tolmo::bench::timeLaunch(intro);
            const tolmo::bench::LaunchTiming b = tolmo::bench::timeLaunch(bare);
            const tolmo::bench::LaunchTiming c = tolmo::bench::timeLaunch(controls);
            const tolmo::bench::LaunchTiming q = tolmo::bench::timeLaunch(quit);
            const tolmo::bench::LaunchTiming hq = tolmo::bench::timeLaunch(homeQuit);
            const tolmo::bench::LaunchTiming vq = tolmo::bench::timeLaunch(videoQuit);
            for (const auto* t : {&h, &i, &b, &c, &q, &hq, &vq}) {
                if (!t->error.empty()) {
                    state.SkipWithError(t->error.c_str());
                    return;
                }
            }
            if (round < 0) continue;  // the first launch of each fills the caches
            home.push_back(ms(h.toLineSeconds));
            introFrame.push_back(ms(i.toLineSeconds));
            bareFrame.push_back(ms(b.toLineSeconds));
            controlsFrame.push_back(ms(c.toLineSeconds));
            homeExit.push_back(ms(h.toExitSeconds));
            introExit.push_back(ms(i.toExitSeconds));
            bareExit.push_back(ms(b.toExitSeconds));
            quitTime.push_back(ms(q.toExitSeconds - q.toQuitLineSeconds));
            homeQuitTime.push_back(ms(hq.toExitSeconds - hq.toQuitLineSeconds));
            videoQuitTime.push_back(ms(vq.toExitSeconds - vq.toQuitLineSeconds));
            homePeak.push_back(h.peakMiB);
            introPeak.push_back(i.peakMiB);
            barePeak.push_back(b.peakMiB);
            controlsPeak.push_back(c.peakMiB);
        }
        state.SetIterationTime(median(introFrame) / 1e3);
    }
    const double introMs = median(introFrame);
    const double bareMs = median(bareFrame);
    const double controlsMs = median(controlsFrame);
    state.counters["home_first_frame_ms"] = median(home);
    state.counters["intro_first_frame_ms"] = introMs;
    state.counters["bare_first_frame_ms"] = bareMs;
    state.counters["controls_first_frame_ms"] = controlsMs;
    state.counters["home_exit_ms"] = median(homeExit);
    state.counters["intro_exit_ms"] = median(introExit);
    state.counters["bare_exit_ms"] = median(bareExit);
    state.counters["quit_in_intro_ms"] = median(quitTime);
    state.counters["quit_at_home_ms"] = median(homeQuitTime);
    state.counters["quit_with_video_ms"] = median(videoQuitTime);
    state.counters["home_peak_MiB"] = median(homePeak);
    printSpread("intro first frame", introFrame, "ms");
    printSpread("home first frame (after the 3 s clip)", home, "ms");
    printSpread("bare window first frame", bareFrame, "ms");
    printSpread("Controls window first frame", controlsFrame, "ms");
    printSpread("quit during the intro's clip", quitTime, "ms (aim < 200)");
    printSpread("quit at the home screen", homeQuitTime, "ms (aim < 200)");
    printSpread("quit on the process screen with its video playing", videoQuitTime, "ms (aim < 200)");
    printSpread("peak memory at the home screen", homePeak, "MiB (aim <= 150)");
    printSpread("peak memory at the intro's first frame", introPeak, "MiB");
    printSpread("peak memory of the bare window", barePeak, "MiB");
    printSpread("peak memory of the Controls window", controlsPeak, "MiB");
    tolmo::bench::reportRatio(state, "cold_start app intro/Controls window to first frame", introMs / controlsMs, 1.5);
    tolmo::bench::reportRatio(state, "cold_start app intro/bare window to first frame", introMs / bareMs, 2.5);
    tolmo::bench::reportRatio(state, "cold_start app home peak memory/150 MiB", median(homePeak) / 150.0, 1.0);
    tolmo::bench::reportRatio(state, "cold_start app quit during the intro/200 ms", median(quitTime) / 200.0, 1.0);
    tolmo::bench::reportRatio(state, "cold_start app quit at the home screen/200 ms", median(homeQuitTime) / 200.0,
                              1.0);
    tolmo::bench::reportRatio(state, "cold_start app quit with a step video playing/200 ms",
                              median(videoQuitTime) / 200.0, 1.0);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
