// The value check's rule table, the branch captions and the picture fit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/engine/decision_rule.h"
#include "core/engine/step_graph.h"
#include "core/ui/image_fit.h"

namespace tolmo {
namespace {

// Short names that keep the table rows on one line.
constexpr RuleOutcome Yes = RuleOutcome::Satisfied;
constexpr RuleOutcome No = RuleOutcome::NotSatisfied;

// value1 and value2 are the rule's bounds, printed as A and B when a row fails; `input` is the
// text the user enters.
struct RuleCase {
    const char* rule;
    const char* value1;
    const char* value2;
    const char* type;
    const char* input;
    RuleOutcome outcome;
};

TEST(DecisionRule, Table) {
    // Each row sits at an edge of its rule: with bounds 10 and 20, 20 passes and 21 doesn't.
    // Bounds go through the same 16-bit limit as entries, so 40000 is a BadBound whatever is
    // entered. In "1,000.5" the comma turns into a point, which leaves two points and no number.
    // For text the rule name isn't looked at, so even "anything" compares the two texts.
    const RuleCase cases[] = {
        // "between" with both bounds included.
        {"between", "10", "20", "integer", "10", Yes},
        {"between", "10", "20", "integer", "20", Yes},
        {"between", "10", "20", "integer", "9", No},
        {"between", "10", "20", "integer", "21", No},
        {"greater_than", "5", "", "integer", "5", No},
        {"greater_than", "5", "", "integer", "6", Yes},
        {"greater_than_or_equal_to", "5", "", "integer", "5", Yes},
        {"smaller_than", "5", "", "integer", "4", Yes},
        {"smaller_than", "5", "", "integer", "5", No},
        {"less_than_or_equal_to", "5", "", "integer", "5", Yes},
        {"equal_to", "-3", "", "integer", " -3 ", Yes},
        {"equal_to", "7", "", "integer", "+7", Yes},
        // 16-bit integers: the ends fit, whole numbers past them are out of range.
        {"equal_to", "-32768", "", "integer", "-32768", Yes},
        {"less_than_or_equal_to", "32767", "", "integer", "32767", Yes},
        {"equal_to", "1", "", "integer", "32768", RuleOutcome::InputOutOfRange},
        {"equal_to", "1", "", "integer", "-32769", RuleOutcome::InputOutOfRange},
        {"equal_to", "1", "", "integer", " +99999999999999999999 ", RuleOutcome::InputOutOfRange},
        {"equal_to", "1", "", "integer", "12a", RuleOutcome::BadInput},
        {"equal_to", "1", "", "integer", "1.0", RuleOutcome::BadInput},
        {"equal_to", "1", "", "integer", "1e2", RuleOutcome::BadInput},
        {"equal_to", "1", "", "integer", "--1", RuleOutcome::BadInput},
        {"equal_to", "40000", "", "integer", "1", RuleOutcome::BadBound},
        // Decimals: commas are points, on either side.
        {"equal_to", "1,5", "", "decimal", "1.5", Yes},
        {"equal_to", "1.5", "", "decimal", "1,5", Yes},
        {"between", "1,5", "2.5", "decimal", "2,5", Yes},
        {"between", "1,5", "2.5", "decimal", "2.51", No},
        {"greater_than", "0,1", "", "decimal", "-0.2", No},
        {"greater_than", "0", "", "decimal", "inf", RuleOutcome::BadInput},
        {"greater_than", "0", "", "decimal", "nan", RuleOutcome::BadInput},
        {"greater_than", "0", "", "decimal", "1,000.5", RuleOutcome::BadInput},
        {"greater_than", "0", "", "decimal", "", RuleOutcome::BadInput},
        {"between", "1", "", "decimal", "1", RuleOutcome::BadBound},
        {"between", "1", "x", "integer", "1", RuleOutcome::BadBound},
        // B is read for "between" only.
        {"greater_than", "1", "junk", "integer", "2", Yes},
        // Text: case does not matter, whatever the rule.
        {"equal_to", "OK", "", "text", "ok", Yes},
        {"greater_than", "OK", "", "text", "oK", Yes},
        {"anything", "Ação", "", "text", "AÇÃO", Yes},
        {"equal_to", "OK", "", "text", "okay", No},
        {"equal_to", "", "", "text", "", Yes},
        // Outside the tables.
        {"about", "1", "", "integer", "1", RuleOutcome::UnknownRule},
        {"", "1", "", "decimal", "1", RuleOutcome::UnknownRule},
        {"equal_to", "1", "", "Integer", "1", RuleOutcome::UnknownType},
        {"equal_to", "1", "", "", "1", RuleOutcome::UnknownType},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists all wrong rows, each with its
    // own data.
    for (const RuleCase& c : cases) {
        EXPECT_EQ(evaluateDecisionRule(c.rule, c.value1, c.value2, c.type, c.input), c.outcome)
            << c.rule << " " << c.type << " A=" << c.value1 << " B=" << c.value2 << " x=" << c.input;
    }
}

// What keeps every entry from being checked is known before anything is entered, and is what
// the check reports for any entry.
TEST(DecisionRule, FaultsOfTheRuleItselfDoNotDependOnTheEntry) {
    struct Case {
        const char* rule;
        const char* value1;
        const char* value2;
        const char* type;
        // Empty when the rule can be checked; otherwise the outcome that must come back for each
        // entry tried.
        std::optional<RuleOutcome> fault;
    };
    // "junk" as a second bound is no fault for greater_than, which doesn't read it, while an empty
    // second bound is one for between.
    const Case cases[] = {
        {"between", "10", "20", "integer", std::nullopt},
        {"greater_than", "1", "junk", "integer", std::nullopt},
        {"anything", "OK", "", "text", std::nullopt},
        {"greater_than", "five", "", "integer", RuleOutcome::BadBound},
        {"greater_than", "40000", "", "integer", RuleOutcome::BadBound},
        {"between", "1", "", "decimal", RuleOutcome::BadBound},
        {"about", "1", "", "integer", RuleOutcome::UnknownRule},
        {"equal_to", "1", "", "date", RuleOutcome::UnknownType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.type + " A=" + c.value1 + " B=" + c.value2);
        EXPECT_EQ(ruleFault(c.rule, c.value1, c.value2, c.type), c.fault);
        // Alone, these entries would give different results for an integer: 1 fits, abc isn't a
        // number, 70000 is past the 16-bit range and the last one is empty. A fault of the rule
        // must win over all of them, so 70000 against the bound "five" gives BadBound and not
        // InputOutOfRange.
        for (const char* entry : {"1", "abc", "70000", ""}) {
            const RuleOutcome outcome = evaluateDecisionRule(c.rule, c.value1, c.value2, c.type, entry);
            // Rows without a fault check nothing here, since their outcome does depend on the
            // entry.
            if (c.fault) {
                EXPECT_EQ(outcome, *c.fault) << entry;
            }
        }
    }
}

TEST(DecisionRule, BranchesFollowTheFirstCaption) {
    using records::GetDiagram;
    using records::StepsDiagram;
    // Wraps bare nodes in the nesting that decisionBranches reads, so that a row lists its nodes
    // alone.
    const auto diagram = [](std::vector<StepsDiagram> nodes) {
        GetDiagram d;
        d.diagram.steps = std::move(nodes);
        return d;
    };
    // `yes` and `no` are the ids of the expected targets; an empty one means that there is no such
    // branch.
    struct Case {
        const char* what;
        GetDiagram d;
        const char* yes;
        const char* no;
        bool found;
    };
    // The first target's caption decides for both: "yes" makes the first target the yes branch and
    // the second the no branch, "no" the reverse. With "yes" on both, the second is still the no
    // branch. Captions match by exact case, so "Yes" finds nothing. In the last row the third node
    // replaces a and b with e and c, the "maybe" node is unusable and changes nothing, and x has
    // another id.
    const Case cases[] = {
        {"yes first", diagram({{"d", "decision", "", {{"a", "yes"}, {"b", "no"}}}}), "a", "b", true},
        {"no first", diagram({{"d", "decision", "", {{"a", "no"}, {"b", "yes"}}}}), "b", "a", true},
        {"second caption not read", diagram({{"d", "decision", "", {{"a", "yes"}, {"b", "yes"}}}}), "a", "b", true},
        {"one target", diagram({{"d", "decision", "", {{"a", "no"}}}}), "", "a", true},
        {"neither caption", diagram({{"d", "decision", "", {{"a", "Yes"}, {"b", "No"}}}}), "", "", false},
        {"no targets", diagram({{"d", "decision", "", {}}}), "", "", false},
        {"the last usable node wins",
         diagram({{"d", "decision", "", {{"a", "yes"}, {"b", "no"}}},
                  {"x", "normal", "", {{"z", "yes"}}},
                  {"d", "decision", "", {{"c", "no"}, {"e", "yes"}}},
                  {"d", "decision", "", {{"f", "maybe"}}}}),
         "e", "c", true},
    };
    for (const Case& c : cases) {
        const DecisionBranches b = decisionBranches(c.d, "d");
        EXPECT_EQ(b.yes, c.yes) << c.what;
        EXPECT_EQ(b.no, c.no) << c.what;
        EXPECT_EQ(b.found, c.found) << c.what;
    }
}

// The count is a limit on top of the array's real size: 1 hides both steps called "b", 9 is cut to
// the 3 present, and -1 visits none. Taken as unsigned, -1 would become a huge limit and "a" would
// be found.
TEST(DecisionRule, StepLookupVisitsOnlyTotalRecords) {
    records::GetSteps s;
    s.steps.resize(3);
    s.steps[0].id = "a";
    s.steps[1].id = "b";
    s.steps[2].id = "b";
    s.total_records = 1;
    EXPECT_EQ(findStep(s, "b"), nullptr);
    s.total_records = 9;  // more than present: the elements present
    ASSERT_NE(findStep(s, "b"), nullptr);
    // The id occurs at index 1 and 2; the first one wins.
    EXPECT_EQ(findStep(s, "b"), &s.steps[1]);
    s.total_records = -1;
    EXPECT_EQ(findStep(s, "a"), nullptr);
}

TEST(ImageFit, KeepsProportionsInsideTheParent) {
    struct Case {
        // pw and ph are the picture's size, W and H the parent's, w and h the expected result;
        // rotation is in degrees and margin is a fraction of the parent's side.
        double pw, ph, W, H, rotation, margin, w, h;
    };
    // The first row fills the width of 1440, so the height is 1440 * 48 / 64 = 1080. With the
    // margin, the width is 1440 * 0.9 = 1296 and the height 972. Turned by 90 degrees the parent
    // counts as 2560 by 1440, the height limits, and the width is 1440 * 64 / 48 = 1920. A picture
    // with no width gives 0 by 0, without a division by zero.
    const Case cases[] = {
        {64, 48, 1440, 2560, 0, 0, 1440, 1080},      // limited by the width
        {48, 64, 1440, 2560, 0, 0, 1440, 1920},      // tall enough to fill the width as well
        {10, 100, 1440, 2560, 0, 0, 256, 2560},      // limited by the height
        {64, 48, 1440, 2560, 0, 0.1, 1296, 972},     // a 10 % margin
        {64, 48, 1440, 2560, 90, 0, 1920, 1440},     // a quarter turn swaps the parent's sides
        {64, 48, 1440, 2560, 270.4, 0, 1920, 1440},  // rounded to whole degrees
        {64, 48, 1440, 2560, 180, 0, 1440, 1080},   {0, 48, 1440, 2560, 0, 0, 0, 0},  // no picture
    };
    for (const Case& c : cases) {
        const FitSize s = fitInside(c.pw, c.ph, c.W, c.H, c.rotation, c.margin);
        // A tolerance is needed because a factor such as 0.9 has no exact binary form.
        EXPECT_NEAR(s.width, c.w, 1e-9) << c.pw << "x" << c.ph << " rot " << c.rotation;
        EXPECT_NEAR(s.height, c.h, 1e-9) << c.pw << "x" << c.ph << " rot " << c.rotation;
    }
}

}  // namespace
}  // namespace tolmo
