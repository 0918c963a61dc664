// Revisions the engine cannot walk: the run stays on its panel and says so; bad input never crashes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine_harness.h"

namespace tolmo::test {
namespace {

using nlohmann::json;

// The entries of `extra` are written last, so they add keys such as "rule" and would replace a
// default of the same name.
json step(const std::string& id, const std::string& kind, json extra = json::object()) {
    json s = {{"id", id}, {"name", id}, {"title", "Title " + id}, {"steps_type", kind}, {"evidence", "not_applicable"}};
    for (auto& [k, v] : extra.items()) s[k] = v;
    return s;
}

// `targets` is passed as an explicit json::array, because the library would turn a pair of empty
// braces into null and a list of string-keyed pairs into an object.
json node(const std::string& id, const std::string& kind, json targets) {
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", std::move(targets)}};
}

// total_records is taken from the list itself, so count and list agree here; texts where they
// disagree are written by hand in BadSessionTextsGiveAnEmptyRunNotACrash.
std::string stepsText(const json& steps) {
    return json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump();
}

std::string diagramText(const json& nodes) {
    return json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump();
}

const json kItem = {{"id", "x1"}, {"type", "epi"}, {"name", "Helmet"}, {"position", 1}};

// A case is not a whole revision: the loop below adds the begin step and its node. `answer` stays
// nullptr where "s" asks no question.
struct Case {
    const char* what;
    json steps;  // "b" (begin) is added in front
    json nodes;  // the begin node leads to "s"
    // Answers the first panel after the begin panel before Next is pressed there (when set).
    std::function<void(ProcessRun&)> answer;
};

// Each case walks to "s", notes the state there, presses Next and expects the message with the
// noted state unchanged.
TEST(EngineInconsistentRevision, StaysOnItsPanelAndShowsTheMessage) {
    // Gives the decision an answer, so that the Next that follows has a branch to look up.
    const auto yes = [](ProcessRun& r) { r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes")); };
    // Apart from its one defect a case is kept sound. With the captions "ok" and "nok" both
    // targets name the existing step "t", so only the captions can stop the run; in the last case
    // the "no" branch leads to the existing "b", and only the tapped "yes" leads to "ghost".
    const std::vector<Case> cases = {
        {"forward node without targets", json::array({step("s", "normal")}),
         json::array({node("s", "normal", json::array())}), nullptr},
        {"target naming no step", json::array({step("s", "normal")}),
         json::array({node("s", "normal", json::array({{{"id", "ghost"}}}))}), nullptr},
        {"PPE step without contents", json::array({step("s", "normal"), step("p", "epi")}),
         json::array({node("s", "normal", json::array({{{"id", "p"}}})), node("p", "epi", json::array())}), nullptr},
        {"unknown step kind ahead", json::array({step("s", "normal"), step("q", "survey")}),
         json::array({node("s", "normal", json::array({{{"id", "q"}}})), node("q", "survey", json::array())}), nullptr},
        {"unknown node kind", json::array({step("s", "normal")}), json::array({node("s", "survey", json::array())}),
         nullptr},
        {"decision captions neither yes nor no",
         json::array({step("s", "decision", {{"rule", "not"}}), step("t", "normal")}),
         json::array({node("s", "decision",
                           json::array({{{"id", "t"}, {"caption", "ok"}}, {{"id", "t"}, {"caption", "nok"}}}))}),
         yes},
        {"decision with one target: its no branch names no step",
         json::array({step("s", "decision", {{"rule", "not"}}), step("t", "normal")}),
         json::array({node("s", "decision", json::array({{{"id", "t"}, {"caption", "yes"}}}))}),
         [](ProcessRun& r) { r.tap(r.widgetInPanel("buttonDecisionContent")->find("btNo")); }},
        {"decision branch naming no step", json::array({step("s", "decision", {{"rule", "not"}})}),
         json::array({node("s", "decision",
                           json::array({{{"id", "ghost"}, {"caption", "yes"}}, {{"id", "b"}, {"caption", "no"}}}))}),
         yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json steps = json::array({step("b", "begin")});
        for (const auto& s : c.steps) steps.push_back(s);
        json nodes = json::array({node("b", "begin", json::array({{{"id", "s"}}}))});
        for (const auto& n : c.nodes) nodes.push_back(n);
        // The language decides the Portuguese texts expected below.
        ProcessRun r(stepsText(steps), diagramText(nodes), "pt-BR", 0);
        r.open();
        r.next();
        // On any other step the comparisons below would prove nothing about "s", so the test ends
        // here.
        ASSERT_EQ(r.e().actualStepId, "s");
        if (c.answer) c.answer(r);
        // The state is noted after the answer, so anything the answer itself adds is not taken for
        // an effect of Next.
        const auto panels = r.e().panelList().size();
        const auto records = r.log.calls.size();
        const auto page = r.e().page;
        // Plain `auto` copies the list; a reference would follow the engine and compare equal to
        // itself.
        const auto ids = r.e().stepsIds;
        r.next();
        EXPECT_TRUE(r.e().panelModal->active);
        EXPECT_EQ(r.e().titleProblem->text, "Revisão inconsistente");
        // rfind with position 0 gives 0 only when the text starts with this sentence; whatever
        // follows it is left open.
        EXPECT_EQ(r.e().textProblem->text.rfind("Esta revisão do processo não pode continuar a partir desta etapa.", 0),
                  0u);
        EXPECT_EQ(r.e().actualStepId, "s");
        EXPECT_EQ(r.e().page, page);
        EXPECT_EQ(r.e().stepsIds, ids);
        EXPECT_EQ(r.e().panelList().size(), panels);
        EXPECT_EQ(r.log.calls.size(), records);
        // Pressing again changes nothing either.
        r.tap(r.screen->find("btCloseModal"));
        // The message has to be gone first, or the check after the second press could be seeing
        // the first one.
        EXPECT_FALSE(r.e().panelModal->active);
        r.next();
        EXPECT_TRUE(r.e().panelModal->active);
        EXPECT_EQ(r.e().page, page);
    }
}

// "s" is in the step list and the begin node leads to it, so its panel is reached; what it lacks
// is a node of its own to say where to go next.
TEST(EngineInconsistentRevision, StepWithoutDiagramNodeKeepsThePanelAndTellsWhy) {
    json steps = json::array({step("b", "begin"), step("s", "normal")});
    json nodes = json::array({node("b", "begin", json::array({{{"id", "s"}}}))});
    ProcessRun r(stepsText(steps), diagramText(nodes), "es-419", 0);
    r.open();
    r.next();
    const auto panels = r.e().panelList().size();
    const auto page = r.e().page;
    // Two presses in a row, with the test closing no message between them.
    r.next();
    r.next();
    EXPECT_EQ(r.e().actualStepId, "s");
    EXPECT_EQ(r.e().panelList().size(), panels);
    EXPECT_EQ(r.e().page, page);  // pressing again does not count pages that were never shown
    EXPECT_TRUE(r.e().panelModal->active);
    EXPECT_EQ(r.e().titleProblem->text, "Revisión inconsistente");
}

// The typed answer is fine, but the step's own rule data cannot judge it, so Validate must not
// count it as answered.
TEST(EngineInconsistentRevision, BoundsOrRulesTheCheckCannotUseLeaveTheDecisionUnanswered) {
    // One field is wrong per case: equal_to with bound "1" would be usable, for example, were its
    // value type not "date".
    const std::vector<std::pair<const char*, json>> cases = {
        {"bound not a number", {{"rule", "greater_than"}, {"value_1", "five"}, {"value_type", "integer"}}},
        {"upper bound missing", {{"rule", "between"}, {"value_1", "1"}, {"value_type", "decimal"}}},
        {"rule outside the table", {{"rule", "about"}, {"value_1", "1"}, {"value_type", "integer"}}},
        {"value type outside the table", {{"rule", "equal_to"}, {"value_1", "1"}, {"value_type", "date"}}},
    };
    for (const auto& [what, extra] : cases) {
        SCOPED_TRACE(what);
        json steps = json::array({step("b", "begin"), step("s", "decision", extra), step("t", "end")});
        // Both captions lead to the existing step "t", so the branches cannot be the reason for
        // the message.
        json nodes =
            json::array({node("b", "begin", json::array({{{"id", "s"}}})),
                         node("s", "decision",
                              json::array({{{"id", "t"}, {"caption", "yes"}}, {{"id", "t"}, {"caption", "no"}}}))});
        ProcessRun r(stepsText(steps), diagramText(nodes), "en", 0);
        r.open();
        r.next();
        Node* w = r.widgetInPanel("labelDecisionContent");
        ASSERT_NE(w, nullptr);
        // "3" reads as an integer and as a decimal, so the input itself gives no ground for
        // refusal.
        w->find("dataInput")->setTextByUser("3");
        r.tap(w->find("btValidate"));
        EXPECT_FALSE(r.e().clickedDecision);
        EXPECT_FALSE(r.e().btNext->interactable);
        // Validate has already raised the message; Next is pressed only afterwards.
        EXPECT_EQ(r.e().titleProblem->text, "Inconsistent revision");
        r.next();
        EXPECT_EQ(r.e().actualStepId, "s");
    }
}

TEST(EngineInconsistentRevision, BadSessionTextsGiveAnEmptyRunNotACrash) {
    // In order: empty texts, cut-off JSON, valid JSON with the wrong root, members of the wrong
    // type with a count of 99 for one step, and a negative count with an empty diagram.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"{\"total_records\": 3, \"steps\": [", "{"},
        {"[1,2,3]", "\"text\""},
        {"{\"total_records\": 99, \"steps\": [{\"id\": 5, \"steps_type\": [\"begin\"]}]}", "{\"diagram\": 7}"},
        {"{\"total_records\": -4, \"steps\": [{\"id\": \"b\", \"steps_type\": \"begin\"}]}", "{}"},
    };
    for (const auto& [steps, diagram] : cases) {
        SCOPED_TRACE(steps);
        ProcessRun r(steps, diagram, "en", 1);
        r.open();
        EXPECT_EQ(r.e().actualStep, "begin");
        EXPECT_EQ(r.e().panelList().size(), 1u);  // a begin panel all the same
        r.next();
        r.back();
        r.seconds(1);
        EXPECT_EQ(r.e().panelList().size(), 1u);
        // A run that works logs "begin" after "start"; here "start" stays alone, even where the
        // text holds a begin step.
        EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start"}));
    }
}

TEST(EngineInconsistentRevision, MissingOrDamagedPicturesLeaveTheWidgetWithoutAPicture) {
    ProcessRun r("tour");
    // One file is missing and the other holds bytes that are no picture; both are set up before
    // the run opens.
    r.files.remove("/process/41-c2.jpg");
    r.files.put("/pictograms/3.jpg", "not a picture");
    r.open();
    r.next();
    Node* image = r.widgetInPanel("imageContent");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->find("title")->text, "Housing picture");
    EXPECT_FALSE(image->find("btImage")->picture.has_value());
    // Without a click handler a tap cannot open the full-screen view for a picture that is not
    // there.
    EXPECT_EQ(image->find("btImage")->runtimeClickCount(), 0u);
    EXPECT_TRUE(r.diagnostics.contains("/process/41-c2.jpg"));
    r.next();
    auto pictograms = r.widgetsInPanel("pictogramContent");
    ASSERT_EQ(pictograms.size(), 2u);
    // The damaged pictogram stays empty while its neighbour still gets its picture.
    EXPECT_FALSE(pictograms[0]->find("pictogramImage")->picture.has_value());
    EXPECT_TRUE(pictograms[1]->find("pictogramImage")->picture.has_value());
}

}  // namespace
}  // namespace tolmo::test
