// One Next on a revision of 2,000 steps with a steps JSON of about 5 MB, against one parse of that
// JSON (the typed reading the screen does once when it starts). Next must cost far less.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/engine/dynamic_content.h"
#include "core/records/server_records.h"
#include "support/process_run.h"

namespace {

using tolmo::bench::kRevisionSteps;
using tolmo::bench::linearRevision;

void BM_ParseStepsJson(benchmark::State& state) {
    const std::string& text = linearRevision().steps;
    for (auto _ : state) {
        auto steps = tolmo::readRecord<tolmo::records::GetSteps>(text);
        benchmark::DoNotOptimize(steps.steps.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseStepsJson)->Unit(benchmark::kMillisecond);

// Next from the middle of the run, where the lookups scan half the arrays and the view holds a
// thousand panels, timed with its frame and its record written to disk. Each timed Next is undone
// by a Back (not timed) to stay at the same step.
void BM_NextMidRun(benchmark::State& state) {
    tolmo::bench::ProcessRun run(linearRevision(), tolmo::bench::ProcessRun::Records::OnDisk);
    tolmo::DynamicContent& engine = run.engine();
    if (!run.walkTo(kRevisionSteps / 2 + 1)) {
        state.SkipWithError("Next stopped before the middle of the revision");
        return;
    }
    for (auto _ : state) {
        engine.BtNext();
        run.frame(1.0 / 60);
        state.PauseTiming();
        run.back();
        state.ResumeTiming();
    }
    state.counters["panels"] = static_cast<double>(run.panels());
}
BENCHMARK(BM_NextMidRun)->Unit(benchmark::kMicrosecond);

}  // namespace
