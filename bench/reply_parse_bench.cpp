// The longest frame while a long steps reply (about 20 MB) arrives and is classified, with the
// worker parsing it off the frame thread, against the same reply parsed in the frame it arrives
// (no worker): the frame thread should spend at most a tenth of the parse on it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "adapters/thread_worker.h"
#include "core/api/platform_client.h"
#include "core/api/reply_caps.h"
#include "core/platform/ports.h"
#include "core/runtime/clock.h"
#include "core/runtime/routine.h"
#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "fakes/fake_http.h"
#include "support/ratio_report.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBase = "https://platform.bench/api";

// Steps of about `bytes`: each one with a name, a content text and two helps.
std::string stepsReply(std::size_t bytes) {
    std::string steps;
    int n = 0;
    while (steps.size() < bytes) {
        if (n > 0) steps += ',';
        const std::string id = std::to_string(++n);
        steps += R"({"id":"s)" + id + R"(","steps_type":"normal","name":"Step )" + id + R"(","content":")" +
                 std::string(300, 'c') + R"(","helps":[{"id":"h)" + id + R"(a","type":"I","url":"https://m/a.jpg"},)" +
                 R"({"id":"h)" + id + R"(b","type":"T","content_long":"long text"}]})";
    }
    return R"({"result":{"type":"S"},"total_records":)" + std::to_string(n) + R"(,"steps":[)" + steps + "]}";
}

tolmo::Routine awaitReply(tolmo::ApiCall call, std::optional<tolmo::PlatformReply>* out) {
    tolmo::PlatformReply r = co_await call;
    *out = std::move(r);
}

// The longest tick from the request to its classified reply, in seconds.
double longestFrame(const std::string& text, bool withWorker) {
    tolmo::SteadyClock clock;
    tolmo::Scheduler scheduler(clock);
    tolmo::test::FakeHttp http;
    std::optional<tolmo::ThreadWorker> worker;
    if (withWorker) worker.emplace(scheduler);
    tolmo::Ports ports;
    ports.http = &http;
    ports.worker = worker ? &*worker : nullptr;
    tolmo::Config config(sessionPorts(ports));
    config.link = kBase;
    tolmo::PlatformClient client(platformPorts(ports));
    client.setSession(&config);
    http.replyOk(std::string(kBase) + "/processes/1/revisions/1/steps", text);

    tolmo::CallLimits limits;
    limits.maxReplyBytes = tolmo::kRevisionReplyBytes;
    std::optional<tolmo::PlatformReply> got;
    tolmo::RoutineScope scope;
    scope.start(awaitReply(client.get("/processes/1/revisions/1/steps", {}, "steps", limits), &got));
    double longest = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!got && Clock::now() < deadline) {
        const auto start = Clock::now();
        scheduler.tick();
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (!got || !got->ok()) return -1;
    return longest;
}

void BM_LongReplyFrames(benchmark::State& state) {
    const std::string text = stepsReply(static_cast<std::size_t>(state.range(0)) << 20);
    double inFrame = 0;
    double away = 0;
    for (auto _ : state) {
        const double a = longestFrame(text, false);
        const double b = longestFrame(text, true);
        if (a < 0 || b < 0) {
            state.SkipWithError("the reply was not classified a success");
            return;
        }
        inFrame += a;
        away += b;
        state.SetIterationTime(a + b);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["reply_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["in_frame_ms"] = inFrame / n * 1e3;
    state.counters["worker_ms"] = away / n * 1e3;
    tolmo::bench::reportRatio(state, "reply_parse/" + std::to_string(state.range(0)) + "MiB worker/in-frame",
                              away / inFrame, 0.1);
}
BENCHMARK(BM_LongReplyFrames)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
