// Revisions the engine cannot walk: the run stays on its panel and says so; bad input never crashes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/engine/decision_rule.h"
#include "engine_harness.h"

namespace tolmo::test {
namespace {

using nlohmann::json;

// Keys in extra are assigned after the defaults, so they add to them or replace them: {"rule",
// "not"} adds a rule and leaves the rest as built. The id doubles as the name, so a test finds the
// step again by the same short string.
json step(const std::string& id, const std::string& kind, json extra = json::object()) {
    json s = {{"id", id}, {"name", id}, {"title", "Title " + id}, {"steps_type", kind}, {"evidence", "not_applicable"}};
    for (auto& [k, v] : extra.items()) s[k] = v;
    return s;
}

// Each target is an object with the id of the step it leads to and, on a decision, a caption that
// tells the branches apart. In the literals passed here, json::array({{{"id", "p"}}}) needs all
// three brace levels: the array's list, the object and its key/value pair. With one level fewer
// the JSON gets another shape.
json node(const std::string& id, const std::string& kind, json targets) {
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", std::move(targets)}};
}

// total_records is taken from the array itself, so the count always agrees with the steps. A test
// that wants a wrong count has to write the session text by hand.
std::string stepsText(const json& steps) {
    return json{{"result", {{"type", "S"}}}, {"total_records", steps.size()}, {"steps", steps}}.dump();
}

std::string diagramText(const json& nodes) {
    return json{{"result", {{"type", "S"}}}, {"diagram", {{"steps", nodes}}}}.dump();
}

const json kItem = {{"id", "x1"}, {"type", "epi"}, {"name", "Helmet"}, {"position", 1}};

// One revision that breaks at or just after step "s". The steps and the diagram nodes are given
// separately because several cases depend on the two disagreeing, such as a target id that no step
// carries.
struct Case {
    const char* what;
    json steps;  // "b" (begin) is added in front
    json nodes;  // the begin node leads to "s"
    // Answers the first panel after the begin panel before Next is pressed there (when set).
    std::function<void(ProcessRun&)> answer;
};

// Each case walks from the begin panel to "s", takes a snapshot of the run, presses Next and
// expects the snapshot to hold while the problem panel opens. The cases cover a missing target, a
// target without a step, a next step that cannot be shown, an unknown node kind and decision
// branches that lead nowhere.
TEST(EngineInconsistentRevision, StaysOnItsPanelAndShowsTheMessage) {
    // The decisions in this table use the rule "not" and are answered by the button alone, with no
    // entry typed first.
    const auto yes = [](ProcessRun& r) { r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes")); };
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
    // Every case gets its own ProcessRun, so no panel, log entry or open modal carries over to the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json steps = json::array({step("b", "begin")});
        for (const auto& s : c.steps) steps.push_back(s);
        // The begin node is always sound and points at "s", so the first Next must succeed and the
        // fault under test is met only on the second.
        json nodes = json::array({node("b", "begin", json::array({{{"id", "s"}}}))});
        for (const auto& n : c.nodes) nodes.push_back(n);
        ProcessRun r(stepsText(steps), diagramText(nodes), "pt-BR", 0);
        r.open();
        r.next();
        // Without this the unchanged-state checks below could pass on a run that never left the
        // begin panel. Being an ASSERT, it ends the whole test, so the later cases do not run
        // either.
        ASSERT_EQ(r.e().runState().actualStepId, "s");
        if (c.answer) c.answer(r);
        // The snapshot comes after the answer, so whatever pressing YES or NO changes already
        // belongs to the baseline and only the effect of Next is measured. Plain auto makes
        // copies; a reference to stepsIds would follow the run and always compare equal.
        const auto panels = r.e().panelList().size();
        const auto records = r.log.calls.size();
        const auto page = r.e().runState().page;
        const auto ids = r.e().runState().stepsIds;
        r.next();
        EXPECT_TRUE(r.e().nodes().panelModal->active);
        EXPECT_EQ(r.e().nodes().titleProblem->text, "Revisão inconsistente");
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with this sentence. Whatever follows it is left open.
        EXPECT_EQ(r.e().nodes().textProblem->text.rfind(
                      "Esta revisão do processo não pode continuar a partir desta etapa.", 0),
                  0u);
        EXPECT_EQ(r.e().runState().actualStepId, "s");
        EXPECT_EQ(r.e().runState().page, page);
        EXPECT_EQ(r.e().runState().stepsIds, ids);
        EXPECT_EQ(r.e().panelList().size(), panels);
        EXPECT_EQ(r.log.calls.size(), records);
        // Pressing again changes nothing either.
        r.tap(r.screen->find("btCloseModal"));
        // The modal has to be seen closed first, otherwise the check after the second Next would
        // pass on the panel left over from the first.
        EXPECT_FALSE(r.e().nodes().panelModal->active);
        r.next();
        EXPECT_TRUE(r.e().nodes().panelModal->active);
        EXPECT_EQ(r.e().runState().page, page);
    }
}

// Here "s" is in the step list and is the target of the begin node, so its panel opens, but the
// diagram has no node for it and Next has nowhere to look for a target.
TEST(EngineInconsistentRevision, StepWithoutDiagramNodeKeepsThePanelAndTellsWhy) {
    json steps = json::array({step("b", "begin"), step("s", "normal")});
    json nodes = json::array({node("b", "begin", json::array({{{"id", "s"}}}))});
    ProcessRun r(stepsText(steps), diagramText(nodes), "es-419", 0);
    r.open();
    r.next();
    // Both values are read with "s" already open, then Next is pressed twice without closing the
    // modal in between; neither press may add a panel or move the page.
    const auto panels = r.e().panelList().size();
    const auto page = r.e().runState().page;
    r.next();
    r.next();
    EXPECT_EQ(r.e().runState().actualStepId, "s");
    EXPECT_EQ(r.e().panelList().size(), panels);
    EXPECT_EQ(r.e().runState().page, page);  // pressing again does not count pages that were never shown
    EXPECT_TRUE(r.e().nodes().panelModal->active);
    EXPECT_EQ(r.e().nodes().titleProblem->text, "Revisión inconsistente");
}

// A rule that cannot check any entry never holds the run: the entry is recorded as given, the
// technician chooses the way on, the record counts it neither as yes nor as no, and the
// diagnostic log names the rule.
TEST(EngineInconsistentRevision, ADecisionWhoseRuleCannotBeEvaluatedIsRecordedAndTheTechnicianChoosesTheWay) {
    // This hides the outer Case inside the test. The field line is searched for within the
    // diagnostic text, so it may be just a part of the logged message, and reached is the step the
    // pressed button must lead to.
    struct Case {
        const char* what;
        json extra;
        const char* button;
        const char* reached;
        const char* line;
    };
    // A bound that is absent from the step is logged as empty: "between" with value_1 "1" and no
    // value_2 gives value_1 '1', value_2 ''. The buttons alternate between the cases so that both
    // ways out are walked.
    const Case cases[] = {
        {"bound not a number",
         {{"rule", "greater_than"}, {"value_1", "five"}, {"value_type", "integer"}},
         "btYes",
         "y",
         "Decision s: rule 'greater_than' (value_type 'integer', value_1 'five', value_2 '') cannot be evaluated: a "
         "bound is not a number of the value type"},
        {"upper bound missing",
         {{"rule", "between"}, {"value_1", "1"}, {"value_type", "decimal"}},
         "btNo",
         "n",
         "Decision s: rule 'between' (value_type 'decimal', value_1 '1', value_2 '') cannot be evaluated"},
        {"rule outside the table",
         {{"rule", "about"}, {"value_1", "1"}, {"value_type", "integer"}},
         "btNo",
         "n",
         "Decision s: rule 'about' (value_type 'integer', value_1 '1', value_2 '') cannot be evaluated: the rule is "
         "not one the check knows"},
        {"value type outside the table",
         {{"rule", "equal_to"}, {"value_1", "1"}, {"value_type", "date"}},
         "btYes",
         "y",
         "cannot be evaluated: the value type is not integer, decimal or text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json steps = json::array({step("b", "begin"), step("s", "decision", c.extra), step("y", "normal"),
                                  step("n", "normal"), step("t", "end")});
        // "y" and "n" are separate steps so that the step reached shows which button was followed.
        // Both lead on to "t", which lets the same closing checks serve either way.
        json nodes = json::array(
            {node("b", "begin", json::array({{{"id", "s"}}})),
             node("s", "decision", json::array({{{"id", "y"}, {"caption", "yes"}}, {{"id", "n"}, {"caption", "no"}}})),
             node("y", "normal", json::array({{{"id", "t"}}})), node("n", "normal", json::array({{{"id", "t"}}})),
             node("t", "end", json::array())});
        ProcessRun r(stepsText(steps), diagramText(nodes), "en", 0);
        r.open();
        r.next();
        // Checked before anything is entered: the log line is already there once the decision
        // panel has opened.
        EXPECT_TRUE(r.diagnostics.contains(c.line)) << r.diagnostics.text();
        Node* w = r.widgetInPanel("labelDecisionContent");
        ASSERT_NE(w, nullptr);
        Node* choice = r.widgetInPanel("buttonDecisionContent");
        ASSERT_NE(choice, nullptr);
        EXPECT_FALSE(choice->visible());  // asked only once something is entered
        w->find("dataInput")->setTextByUser("3");
        r.tap(w->find("btValidate"));
        EXPECT_EQ(r.e().nodes().titleProblem->text, "Reported data analysis");
        EXPECT_EQ(
            r.e().nodes().textProblem->text,
            "The reported value was recorded, but this step's rule cannot be checked. Choose YES or NO to go on.");
        EXPECT_TRUE(choice->visible());
        // Recording the entry is not an answer here, so Next stays locked until YES or NO is
        // pressed.
        EXPECT_FALSE(r.e().nodes().btNext->interactable);
        EXPECT_EQ(r.e().nodes().textWarning_t->text, "Choose to proceed");
        // The modal is closed through its flag, so this test does not depend on the close button.
        r.e().nodes().panelModal->active = false;
        r.tap(choice->find(c.button));
        // A frame runs between the choice and the check, so Next is only required to be open by
        // then, not within the tap itself.
        r.frame();
        EXPECT_TRUE(r.e().nodes().btNext->interactable);
        r.next();
        EXPECT_EQ(r.e().runState().actualStepId, c.reached);
        // back() on an empty container is undefined, so the test has to stop here if nothing was
        // recorded.
        ASSERT_FALSE(r.log.steps.empty());
        // The decision is the last record although the run already stands on the step after it.
        // The reference points into the log, so use it before the next press, which may append to
        // that log.
        const StepRecord& d = r.log.steps.back();
        EXPECT_EQ(d.kind, "decision");
        EXPECT_EQ(d.inputValue, "3");
        // c is const, and operator[] on a const json does not insert a missing key but has
        // undefined behaviour. Every case must therefore carry both "rule" and "value_type".
        EXPECT_EQ(d.rule, c.extra["rule"].get<std::string>());
        EXPECT_EQ(d.valueType, c.extra["value_type"].get<std::string>());
        // The technician's YES or NO only picks the branch; the record keeps the not-evaluated
        // value whichever button was pressed.
        EXPECT_EQ(d.selected, kDecisionNotEvaluated);
        EXPECT_EQ(d.complianceMark, 0);
        // The run can be finished.
        r.next();
        EXPECT_EQ(r.e().runState().actualStep, "end");
        EXPECT_EQ(r.log.types().back(), "finish");
    }
}

// An entry the check cannot read says why, under the field and on the warning panel, and leaves
// the decision unanswered until a readable entry is given.
TEST(EngineInconsistentRevision, AnEntryThatCannotBeReadSaysWhy) {
    // language selects the translation that why must match exactly, so the two have to be changed
    // together.
    struct Case {
        const char* language;
        const char* type;
        const char* entry;
        const char* why;
    };
    // The range cases sit on both sides of -32768 to 32767: 40000 is above it, and -32769 misses
    // the lower end by one. "1.000,5" mixes a grouping point with a decimal comma and is refused
    // as a decimal.
    const Case cases[] = {
        {"en", "integer", "12.5", "The value must be a whole number, without a decimal point."},
        {"pt-BR", "integer", "doze", "O valor deve ser um número inteiro, sem vírgula."},
        {"en", "integer", "40000", "The value must be a whole number from -32768 to 32767."},
        {"es-419", "integer", "-32769", "El valor debe ser un número entero de -32768 a 32767."},
        {"pt-BR", "decimal", "1.000,5", "O valor deve ser um número, como 12,5."},
        {"en", "decimal", "twelve", "The value must be a number, such as 12.5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.entry);
        json steps =
            json::array({step("b", "begin"),
                         step("s", "decision", {{"rule", "greater_than"}, {"value_1", "5"}, {"value_type", c.type}}),
                         step("t", "end")});
        // Both captions lead to "t" because the outcome does not matter here; the test never
        // presses Next on "s".
        json nodes =
            json::array({node("b", "begin", json::array({{{"id", "s"}}})),
                         node("s", "decision",
                              json::array({{{"id", "t"}, {"caption", "yes"}}, {{"id", "t"}, {"caption", "no"}}}))});
        ProcessRun r(stepsText(steps), diagramText(nodes), c.language, 0);
        r.open();
        r.next();
        // Read before the first validation, since a refused entry overwrites the warning text and
        // this is what an empty field must bring back.
        const std::string inform = r.e().nodes().textWarning_t->text;
        Node* w = r.widgetInPanel("labelDecisionContent");
        ASSERT_NE(w, nullptr);
        Node* error = w->find("error");
        w->find("dataInput")->setTextByUser(c.entry);
        r.tap(w->find("btValidate"));
        EXPECT_FALSE(r.e().runState().clickedDecision);
        EXPECT_FALSE(r.e().nodes().btNext->interactable);
        EXPECT_TRUE(error->active);
        EXPECT_EQ(error->find("error_t")->text, c.why);
        EXPECT_TRUE(r.e().nodes().warning->active);
        EXPECT_EQ(r.e().nodes().textWarning_t->text, c.why);
        // An unreadable entry is explained in place, unlike a rule that cannot be evaluated, which
        // opens the modal.
        EXPECT_FALSE(r.e().nodes().panelModal->active);
        // An empty field says so again, with the usual warning.
        w->find("dataInput")->setTextByUser("");
        r.tap(w->find("btValidate"));
        EXPECT_NE(error->find("error_t")->text, c.why);
        EXPECT_EQ(r.e().nodes().textWarning_t->text, inform);
        // A readable entry answers it.
        w->find("dataInput")->setTextByUser("6");
        // "6" reads as an integer and as a decimal alike and is above the bound 5, so one entry
        // serves every case.
        r.tap(w->find("btValidate"));
        EXPECT_FALSE(error->active);
        EXPECT_TRUE(r.e().runState().clickedDecision);
        r.frame();
        EXPECT_TRUE(r.e().nodes().btNext->interactable);
    }
}

TEST(EngineInconsistentRevision, BadSessionTextsGiveAnEmptyRunNotACrash) {
    // The pairs go from no text at all, through cut-off JSON and valid JSON of the wrong shape, to
    // fields of the wrong type and counts that do not fit the steps: 99 and -4 where one step is
    // listed.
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
        EXPECT_EQ(r.e().runState().actualStep, "begin");
        EXPECT_EQ(r.e().panelList().size(), 1u);  // a begin panel all the same
        // Next, Back and a second of running time must all leave the single begin panel alone, and
        // the log must hold nothing beyond the start.
        r.next();
        r.back();
        r.seconds(1);
        EXPECT_EQ(r.e().panelList().size(), 1u);
        EXPECT_EQ(r.log.types(), (std::vector<std::string>{"start"}));
    }
}

// One picture file is removed and another replaced by bytes that are no image, both before the run
// opens, so the engine never sees the good versions.
TEST(EngineInconsistentRevision, MissingOrDamagedPicturesLeaveTheWidgetWithoutAPicture) {
    ProcessRun r("tour");
    r.files.remove("/process/41-c2.jpg");
    r.files.put("/pictograms/3.jpg", "not a picture");
    r.open();
    r.next();
    Node* image = r.widgetInPanel("imageContent");
    ASSERT_NE(image, nullptr);
    // The title is still filled in; only the picture is left out, and the image button gets no
    // click action at run time.
    EXPECT_EQ(image->find("title")->text, "Housing picture");
    EXPECT_FALSE(image->find("btImage")->picture.has_value());
    EXPECT_EQ(image->find("btImage")->runtimeClickCount(), 0u);
    EXPECT_TRUE(r.diagnostics.contains("/process/41-c2.jpg"));
    r.next();
    auto pictograms = r.widgetsInPanel("pictogramContent");
    // The size is asserted because the next lines index the vector. The damaged first pictogram
    // must not keep the second one from loading.
    ASSERT_EQ(pictograms.size(), 2u);
    EXPECT_FALSE(pictograms[0]->find("pictogramImage")->picture.has_value());
    EXPECT_TRUE(pictograms[1]->find("pictogramImage")->picture.has_value());
}

}  // namespace
}  // namespace tolmo::test
