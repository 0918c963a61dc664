// Back from an answered decision to the decision before it asks that one again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine_harness.h"

namespace tolmo::test {
namespace {

using nlohmann::json;

// The id doubles as the name, and evidence is not_applicable so that no capture holds Next back.
json step(const std::string& id, const std::string& kind) {
    return {{"id", id},  {"name", id}, {"title", "Title " + id}, {"steps_type", kind}, {"evidence", "not_applicable"},
            {"rule", ""}};
}

// Targets are pairs of id and caption; on a decision the captions yes and no name the branches,
// elsewhere the caption stays empty.
json node(const std::string& id, const std::string& kind, json targets) {
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", std::move(targets)}};
}

// d1 goes to d2 on yes and y1 on no; d2 goes to y2 on yes and n2 on no. The four branches end on
// different ids, so the step reached tells whose answer was used.
TEST(EngineBack, ReturningToADecisionForgetsTheAnswerOfTheDecisionLeft) {
    const json steps =
        json::array({step("b", "begin"), step("d1", "decision"), step("d2", "decision"), step("y1", "normal"),
                     step("y2", "normal"), step("n2", "normal"), step("e", "end")});
    const json nodes = json::array({
        node("b", "begin", json::array({{{"id", "d1"}, {"caption", ""}}})),
        node("d1", "decision", json::array({{{"id", "d2"}, {"caption", "yes"}}, {{"id", "y1"}, {"caption", "no"}}})),
        node("d2", "decision", json::array({{{"id", "y2"}, {"caption", "yes"}}, {{"id", "n2"}, {"caption", "no"}}})),
        node("y1", "normal", json::array({{{"id", "e"}, {"caption", ""}}})),
        node("y2", "normal", json::array({{{"id", "e"}, {"caption", ""}}})),
        node("n2", "normal", json::array({{{"id", "e"}, {"caption", ""}}})),
        node("e", "end", json::array()),
    });
    // total_records must cover the array, 7 steps here, because step lookup visits no more than
    // that many.
    ProcessRun r(json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump(),
                 json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump(), "en", 0);
    r.open();
    r.next();
    ASSERT_EQ(r.e().runState().actualStepId, "d1");
    r.tap(r.inPanel("btYes"));
    r.next();
    ASSERT_EQ(r.e().runState().actualStepId, "d2");
    r.tap(r.inPanel("btNo"));  // d2 would lead to n2
    r.backAndSettle();
    ASSERT_EQ(r.e().runState().actualStepId, "d1");
    r.frame();
    // Next locked and the warning shown mean that d1 counts as unanswered, although it was
    // answered before.
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    EXPECT_TRUE(r.e().nodes().warning->active);
    // Answered again, d1 leads where d1 says.
    r.tap(r.inPanel("btNo"));
    r.frame();
    EXPECT_TRUE(r.e().nodes().btNext->interactable);
    r.next();
    // y1 is d1's own no branch; n2 would mean that the answer given on d2 still steered Next.
    EXPECT_EQ(r.e().runState().actualStepId, "y1");
}

}  // namespace
}  // namespace tolmo::test
