// The benchmark main of the ratio benchmarks: the usual run, then one plain line per ratio.
#include <benchmark/benchmark.h>

#include "support/ratio_report.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tolmo::bench::printRatios();
    return 0;
}
