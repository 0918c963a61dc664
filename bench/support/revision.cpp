/*
 * Generates the steps and diagram replies in one loop, so that a step and its diagram node share
 * the same id and kind. The result is built on the first call of linearRevision and kept for the
 * rest of the process.
 */
#include "support/revision.h"

#include <nlohmann/json.hpp>

namespace tolmo::bench {
namespace {

using nlohmann::json;

std::string stepId(int i) {
    return "step-" + std::to_string(i);
}

Revision build() {
    // Four contents in each of 2,000 steps make 4 * 480 * 2,000 = 3.84 MB of filler; the keys and
    // short fields add the rest.
    const std::string filler(480, 'x');
    json steps = json::array();
    json nodes = json::array();
    for (int i = 0; i < kRevisionSteps; ++i) {
        std::string kind = i == 0 ? "begin" : i == kRevisionSteps - 1 ? "end" : "normal";
        // Steps 1, 5, 9 and so on become instructions. The test for "normal" keeps the begin and
        // end steps from being changed, whatever the step count.
        if (kind == "normal" && i % 4 == 1) kind = "instruction";
        json contents = json::array();
        for (int c = 0; c < 4; ++c) {
            contents.push_back({{"id", stepId(i) + "-c" + std::to_string(c)},
                                {"type", kind == "instruction" ? "what" : "T"},
                                {"title", "Item " + std::to_string(c)},
                                {"name", ""},
                                {"url", ""},
                                {"position", c + 1},
                                {"content_short", ""},
                                {"content_long", filler},
                                {"information", ""}});
        }
        steps.push_back({{"id", stepId(i)},
                         {"name", "Step " + std::to_string(i)},
                         {"title", "Step " + std::to_string(i)},
                         {"steps_type", kind},
                         {"evidence", "not_applicable"},
                         {"pictograms", json::array()},
                         {"helps", json::array()},
                         {"contents", contents}});
        json targets = json::array();
        // Step 0 points to step-1, and so on up to step-1999, whose empty target list ends the
        // chain.
        if (i + 1 < kRevisionSteps) targets.push_back({{"id", stepId(i + 1)}, {"caption", ""}});
        nodes.push_back({{"id", stepId(i)}, {"type", kind}, {"title", ""}, {"targets", targets}});
    }
    Revision out;
    out.steps = json{{"result", {{"type", "S"}}}, {"total_records", kRevisionSteps}, {"steps", steps}}.dump();
    out.diagram = json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump();
    return out;
}

}  // namespace

const Revision& linearRevision() {
    // A function-local static is initialised once even if threads race for it, so the cost of
    // building falls on the first caller alone.
    static const Revision r = build();
    return r;
}

}  // namespace tolmo::bench
