// A PPE step visited a second time (a decision leads back to it): Back and Next on its item pages
// follow the visit being shown, not every visit of the history.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine_harness.h"

namespace tolmo::test {
namespace {

using nlohmann::json;

json step(const std::string& id, const std::string& kind, json contents = json::array()) {
    return {{"id", id},
            {"name", id},
            {"title", "Title " + id},
            {"steps_type", kind},
            {"evidence", "not_applicable"},
            {"rule", "not"},
            {"contents", std::move(contents)}};
}

json node(const std::string& id, const std::string& kind, json targets) {
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", std::move(targets)}};
}

// begin → p (PPE: Helmet, Gloves) → d (yes: end, no: back to p).
ProcessRun loopRun() {
    const json items = json::array({{{"id", "h1"}, {"type", "epi"}, {"name", "Helmet"}, {"position", 1}},
                                    {{"id", "g1"}, {"type", "epi"}, {"name", "Gloves"}, {"position", 2}}});
    const json steps =
        json::array({step("b", "begin"), step("p", "epi", items), step("d", "decision"), step("e", "end")});
    const json nodes = json::array({
        node("b", "begin", json::array({{{"id", "p"}}})),
        node("p", "epi", json::array({{{"id", "d"}}})),
        node("d", "decision", json::array({{{"id", "e"}, {"caption", "yes"}}, {{"id", "p"}, {"caption", "no"}}})),
        node("e", "end", json::array()),
    });
    return ProcessRun(json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump(),
                      json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump(), "en", 0);
}

void answer(ProcessRun& r, const char* button) {
    Node* w = r.widgetInPanel("buttonDecisionContent");
    ASSERT_NE(w, nullptr);
    r.tap(w->find(button));
}

// The name of the PPE item an Epi/Tool record holds as its content.
std::string itemOf(const StepRecord& record) {
    const json content = json::parse(record.contentsJson, nullptr, false);
    return content.is_object() ? content.value("name", std::string()) : std::string("(not one item)");
}

// The item page shown: the item index and the PPE label's text.
void expectItem(ProcessRun& r, int index, const std::string& name, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(r.e().runState().actualStepId, "p");
    EXPECT_EQ(r.e().runState().indexContentEpiTool, index);
    Node* label = r.widgetInPanel("labelEpiToolContent");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->find("text")->text.find(name), std::string::npos) << label->find("text")->text;
}

TEST(EngineSecondVisit, BackOnTheSecondVisitOfAPpeStepReturnsToItsOwnItems) {
    ProcessRun r = loopRun();
    r.open();
    r.next();
    answer(r, "btYes");
    r.next();
    answer(r, "btYes");
    r.next();  // → d
    answer(r, "btNo");
    r.next();  // → p again, item 0
    expectItem(r, 0, "Helmet", "second visit, item 0");
    answer(r, "btYes");
    r.next();
    expectItem(r, 1, "Gloves", "second visit, item 1");

    // Back from item 1 to item 0 of the same visit, to the decision, then into the first visit.
    r.backAndSettle();
    expectItem(r, 0, "Helmet", "Back to item 0 of the second visit");
    r.backAndSettle();
    ASSERT_EQ(r.e().runState().actualStepId, "d");
    r.backAndSettle();
    expectItem(r, 1, "Gloves", "Back into the first visit's last item");

    // Forward again: each item page comes in turn and each record names the item confirmed on it.
    const std::size_t before = r.log.steps.size();
    answer(r, "btYes");
    r.next();  // → d
    answer(r, "btNo");
    r.next();  // → p, item 0
    expectItem(r, 0, "Helmet", "third visit, item 0");
    answer(r, "btNo");
    r.next();
    expectItem(r, 1, "Gloves", "third visit, item 1");
    r.backAndSettle();
    expectItem(r, 0, "Helmet", "Back on the third visit");
    answer(r, "btYes");
    r.next();
    expectItem(r, 1, "Gloves", "item 1 after Back");
    answer(r, "btYes");
    r.next();
    EXPECT_EQ(r.e().runState().actualStepId, "d");

    std::vector<std::pair<std::string, std::string>> written;
    for (std::size_t i = before; i < r.log.steps.size(); ++i)
        written.emplace_back(r.log.steps[i].kind.text(), r.log.steps[i].kind == "epi" ? itemOf(r.log.steps[i]) : "");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"epi", "Gloves"}, {"decision", ""}, {"epi", "Helmet"}, {"epi", "Helmet"}, {"epi", "Gloves"},
    };
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace tolmo::test
