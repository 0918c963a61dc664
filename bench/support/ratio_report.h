#pragma once
// Ratios against a baseline measured in the same run. Each is a benchmark counter, and after the run
// a plain line "ratio NAME: X (aim <= Y)" (or "aim >= Y") per ratio, with the value of its last measurement.
#include <string>

#include <benchmark/benchmark.h>

namespace tolmo::bench {

void reportRatio(benchmark::State& state, const std::string& name, double value, double aim);
// The same for a ratio that should be at least `aim` ("aim >= Y").
void reportRatioAtLeast(benchmark::State& state, const std::string& name, double value, double aim);

// The plain lines, in the order the ratios were first reported.
void printRatios();

}  // namespace tolmo::bench
