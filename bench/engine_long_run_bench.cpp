// One Next after a thousand visited panels against one Next after ten, on the same 2,000-step
// revision, each timed with the frame that follows it and its record written to disk through the
// real file adapter, as the technician waits for them. A long run must not make each Next slower
// by more than a little.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "core/engine/dynamic_content.h"
#include "support/process_run.h"
#include "support/ratio_report.h"

namespace {

using Clock = std::chrono::steady_clock;
using tolmo::bench::ProcessRun;

constexpr std::size_t kShortRun = 10;
constexpr std::size_t kLongRun = 1000;
constexpr int kNextsPerRun = 100;

// The mean time of one Next on a fresh run of `panels` panels. Each timed Next is undone by a Back
// (not timed), so every one starts from the same count. Empty when the run does not behave so.
std::optional<double> meanNext(std::size_t panels) {
    // The scheduler of the frame loop is one per thread, so only one run may live at a time.
    ProcessRun run(tolmo::bench::linearRevision(), ProcessRun::Records::OnDisk);
    if (!run.walkTo(panels)) return std::nullopt;
    double total = 0;
    for (int i = 0; i < kNextsPerRun; ++i) {
        const auto start = Clock::now();
        run.engine().BtNext();
        run.frame(1.0 / 60);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (run.panels() != panels + 1) return std::nullopt;
        run.back();
        if (run.panels() != panels) return std::nullopt;
    }
    return total / kNextsPerRun;
}

// Each iteration measures a short run, then a long one; the time shown is one Next of each.
void BM_NextLongRun(benchmark::State& state) {
    double shortTime = 0;
    double longTime = 0;
    for (auto _ : state) {
        const auto s = meanNext(kShortRun);
        const auto l = meanNext(kLongRun);
        if (!s || !l) {
            state.SkipWithError("Next or Back did not add or remove one panel");
            return;
        }
        shortTime += *s;
        longTime += *l;
        state.SetIterationTime(*s + *l);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["next_10_us"] = shortTime / n * 1e6;
    state.counters["next_1000_us"] = longTime / n * 1e6;
    tolmo::bench::reportRatio(state, "engine_long_run next@1000/next@10", longTime / shortTime, 1.5);
}
// A long run takes a thousand Nexts to build: a fixed few iterations, not as many as the time allows.
BENCHMARK(BM_NextLongRun)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
