// One Next on a revision of 2,000 steps with a steps JSON of about 5 MB, against one parse of that
// JSON (the typed reading the screen does once when it starts). Next must cost far less.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/app.h"
#include "core/engine/dynamic_content.h"
#include "core/engine/process_screen.h"
#include "core/records/server_records.h"
#include "core/session/config.h"
#include "core/ui/screen.h"

namespace {

using nlohmann::json;
constexpr int kSteps = 2000;

std::string id(int i) {
    return "step-" + std::to_string(i);
}

// Begin, then normal, instruction, decision and choice steps in turn, then the end; each step
// carries long texts so that the whole is about 5 MB.
struct Revision {
    std::string steps;
    std::string diagram;
};

const Revision& revision() {
    static const Revision r = [] {
        const std::string filler(480, 'x');
        json steps = json::array();
        json nodes = json::array();
        for (int i = 0; i < kSteps; ++i) {
            std::string kind = i == 0 ? "begin" : i == kSteps - 1 ? "end" : "normal";
            if (kind == "normal" && i % 4 == 1) kind = "instruction";
            json contents = json::array();
            for (int c = 0; c < 4; ++c) {
                contents.push_back({{"id", id(i) + "-c" + std::to_string(c)},
                                    {"type", kind == "instruction" ? "what" : "T"},
                                    {"title", "Item " + std::to_string(c)},
                                    {"name", ""},
                                    {"url", ""},
                                    {"position", c + 1},
                                    {"content_short", ""},
                                    {"content_long", filler},
                                    {"information", ""}});
            }
            steps.push_back({{"id", id(i)},
                             {"name", "Step " + std::to_string(i)},
                             {"title", "Step " + std::to_string(i)},
                             {"steps_type", kind},
                             {"evidence", "not_applicable"},
                             {"pictograms", json::array()},
                             {"helps", json::array()},
                             {"contents", contents}});
            json targets = json::array();
            if (i + 1 < kSteps) targets.push_back({{"id", id(i + 1)}, {"caption", ""}});
            nodes.push_back({{"id", id(i)}, {"type", kind}, {"title", ""}, {"targets", targets}});
        }
        Revision out;
        out.steps = json{{"result", {{"type", "S"}}}, {"total_records", kSteps}, {"steps", steps}}.dump();
        out.diagram = json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump();
        return out;
    }();
    return r;
}

void BM_ParseStepsJson(benchmark::State& state) {
    const std::string& text = revision().steps;
    for (auto _ : state) {
        auto steps = tolmo::readRecord<tolmo::records::GetSteps>(text);
        benchmark::DoNotOptimize(steps.steps.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseStepsJson)->Unit(benchmark::kMillisecond);

// Next from the middle of the run, where the lookups scan half the arrays and the view holds a
// thousand panels. Each timed Next is undone by a Back (not timed) to stay at the same step.
void BM_NextMidRun(benchmark::State& state) {
    tolmo::ManualClock clock;
    tolmo::Scheduler scheduler(clock);
    tolmo::Ports ports;
    tolmo::App app(ports, scheduler);
    tolmo::Config& config = app.ensureConfig();
    config.language = "en";
    config.processName = "Benchmark";
    config.jsonSteps = revision().steps;
    config.jsonDiagram = revision().diagram;
    auto process = tolmo::makeProcessScreen(app, {});
    tolmo::DynamicContent& engine = *process.engine;
    process.screen->startControllers();
    const auto frame = [&](double seconds) {
        clock.advance(tolmo::Seconds{seconds});
        scheduler.tick();
        process.screen->update();
    };
    frame(1.0 / 60);
    while (engine.page < kSteps / 2) {
        engine.BtNext();
        frame(1.0 / 60);
    }
    for (auto _ : state) {
        engine.BtNext();
        state.PauseTiming();
        frame(1.0 / 60);
        engine.BtBack();
        frame(0.6);
        state.ResumeTiming();
    }
    state.counters["panels"] = static_cast<double>(engine.panelList().size());
}
BENCHMARK(BM_NextMidRun)->Unit(benchmark::kMicrosecond);

}  // namespace
