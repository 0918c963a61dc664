// One parse of a JSON object with many members by the module's order-keeping reader, against one
// parse of the same text by nlohmann's plain (unordered) reader. Keeping the order must not cost
// more than a small factor, however wide the object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/records/json_text.h"
#include "support/ratio_report.h"

namespace {

using Clock = std::chrono::steady_clock;

// "k" and the index in `width` digits, so that the keys are distinct and all of one length.
std::string key(std::int64_t i, std::size_t width) {
    const std::string digits = std::to_string(i);
    std::string out(1 + width - std::min(width, digits.size()), '0');
    out[0] = 'k';
    return out.append(digits);
}

std::size_t keyWidth(std::int64_t keys) {
    return std::to_string(std::max<std::int64_t>(keys - 1, 0)).size();
}

// {"k00000":0,"k00001":"x","k00002":true,...}: distinct keys, one-character values of three kinds
// in turn; about 13 bytes a member.
std::string wideObject(std::int64_t keys) {
    const std::size_t width = keyWidth(keys);
    std::string text = "{";
    for (std::int64_t i = 0; i < keys; ++i) {
        if (i > 0) text += ',';
        text += '"' + key(i, width) + "\":";
        text += i % 3 == 0 ? std::to_string(i % 10) : i % 3 == 1 ? std::string("\"x\"") : std::string("true");
    }
    text += '}';
    return text;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration parses the text with both readers; the time shown is the two together.
void BM_WideObject(benchmark::State& state) {
    const std::int64_t keys = state.range(0);
    const std::string text = wideObject(keys);
    const std::string lastKey = key(keys - 1, keyWidth(keys));
    double module = 0;
    double plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto ordered = tolmo::parseJson(text);
        const double moduleTime = secondsSince(start);
        benchmark::DoNotOptimize(ordered);

        start = Clock::now();
        auto unordered = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        const double plainTime = secondsSince(start);
        benchmark::DoNotOptimize(unordered);

        const bool complete = ordered && tolmo::member(*ordered, lastKey) != nullptr && unordered.is_object() &&
                              unordered.size() == static_cast<std::size_t>(keys);
        if (!complete) {
            state.SkipWithError("a reader lost members of the object");
            return;
        }
        module += moduleTime;
        plain += plainTime;
        state.SetIterationTime(moduleTime + plainTime);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["module_ms"] = module / n * 1e3;
    state.counters["plain_ms"] = plain / n * 1e3;
    tolmo::bench::reportRatio(state, "json_wide_object/" + std::to_string(keys) + " module/plain", module / plain, 2.0);
}
// The narrow variant first: it gives a number in seconds even while the wide one takes long.
BENCHMARK(BM_WideObject)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
