/*
 * Stores each reported ratio both as counters on the benchmark's state and in one process-wide
 * list, which printRatios writes out after the run.
 */
#include "support/ratio_report.h"

#include <cstdio>
#include <vector>

namespace tolmo::bench {
namespace {

struct Ratio {
    std::string name;
    double value;
    double aim;
    bool atLeast;
};

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

void report(benchmark::State& state, const std::string& name, double value, double aim, bool atLeast) {
    state.counters["ratio"] = value;
    state.counters["aim"] = aim;
    // A benchmark function can run several times while the library settles its iteration count. A
    // known name is overwritten in place, so it prints once, with its last value, at its first
    // position.
    for (Ratio& r : ratios()) {
        if (r.name == name) {
            r = {name, value, aim, atLeast};
            return;
        }
    }
    ratios().push_back({name, value, aim, atLeast});
}

}  // namespace

void reportRatio(benchmark::State& state, const std::string& name, double value, double aim) {
    report(state, name, value, aim, false);
}

void reportRatioAtLeast(benchmark::State& state, const std::string& name, double value, double aim) {
    report(state, name, value, aim, true);
}

void printRatios() {
    for (const Ratio& r : ratios())
        std::printf("ratio %s: %.2f (aim %s %g)\n", r.name.c_str(), r.value, r.atLeast ? ">=" : "<=", r.aim);
    std::fflush(stdout);
}

}  // namespace tolmo::bench
