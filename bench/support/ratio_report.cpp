#include "support/ratio_report.h"

#include <cstdio>
#include <vector>

namespace tolmo::bench {
namespace {

struct Ratio {
    std::string name;
    double value;
    double aim;
};

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

}  // namespace

void reportRatio(benchmark::State& state, const std::string& name, double value, double aim) {
    state.counters["ratio"] = value;
    state.counters["aim"] = aim;
    for (Ratio& r : ratios()) {
        if (r.name == name) {
            r.value = value;
            r.aim = aim;
            return;
        }
    }
    ratios().push_back({name, value, aim});
}

void printRatios() {
    for (const Ratio& r : ratios()) std::printf("ratio %s: %.2f (aim <= %g)\n", r.name.c_str(), r.value, r.aim);
    std::fflush(stdout);
}

}  // namespace tolmo::bench
