#pragma once
// A long linear revision for the engine benchmarks: 2,000 steps (begin, then normal and instruction
// steps, then the end), each with four contents of long texts, so that the steps JSON is about 5 MB.
#include <string>

namespace tolmo::bench {

inline constexpr int kRevisionSteps = 2000;

struct Revision {
    std::string steps;    // the steps reply, as the platform sends it
    std::string diagram;  // the diagram reply: each step leads to the next
};

// Built once per process.
const Revision& linearRevision();

}  // namespace tolmo::bench
