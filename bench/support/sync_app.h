#pragma once
// The module in this process on the desktop's real adapters (curl HTTP, POSIX files), brought to the
// home screen by a hand-over link, and the home screen's synchronisation run on a frame loop paced
// as the application's 60 Hz timer paces it, each frame timed on the frame thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolmo {
class App;
class ExecutionLogWriter;
class Screen;
}  // namespace tolmo

namespace tolmo::bench {

// One pass of the synchronisation, from the call that starts it to the end of the frame it ended in.
struct SyncPass {
    bool ended = false;          // false: still running when the time limit came
    bool failed = false;         // the sync area shows its error text
    std::size_t storedLeft = 0;  // log records still on the device
    double seconds = 0;
    double startedAt = 0;         // on the steady clock (CLOCK_MONOTONIC, perf's clock): perf report --time
    std::vector<double> frameMs;  // each frame's App::frame, in order
};

class SyncApp {
public:
    // `dataDir` becomes the device's data folder; the config and state folders go beside it.
    // Not `online`: the network is away until setOnline(true).
    SyncApp(const std::string& dataDir, const std::string& launchLink, bool online = true);
    ~SyncApp();
    SyncApp(const SyncApp&) = delete;
    SyncApp& operator=(const SyncApp&) = delete;

    // Starts the module and runs frames until the home screen shows; empty, or what went wrong.
    // With `frameMs`, the start and each frame's duration go there, in order.
    std::string reachHome(double limitSeconds = 30, std::vector<double>* frameMs = nullptr);
    // How long the adapters took to be made, in milliseconds (before the module's first frame).
    double adaptersMs() const { return adaptersMs_; }

    // One frame at the timer's next due time (at once when the last frame ran late); its duration
    // in milliseconds. `before` runs first, timed with the frame, as a tap handled by the frame.
    double frame(const std::function<void()>& before = {});
    // Frames go on from now, not from the last one's due time.
    void restartPacing();
    void setOnline(bool online);
    App& app();
    Screen* screen();

    // The App's own writer, for storing records as a run would.
    ExecutionLogWriter& logWriter();
    const std::string& dataDir() const { return dataDir_; }

    // Starts a pass as the home screen's network check does and runs frames until it ends.
    SyncPass syncPass(double limitSeconds);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::string dataDir_;
    double adaptersMs_ = 0;
    bool started_ = false;
};

// The q-quantile (0..1) of `values`, nearest rank.
double quantile(std::vector<double> values, double q);

}  // namespace tolmo::bench
