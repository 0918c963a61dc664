// Compliance checking: the anomaly question, the PPE confirmations, the totals and the history.
#include <gtest/gtest.h>

#include "engine_harness.h"

namespace tolmo::test {
namespace {

// Gives null when the current panel asks no anomaly question. Passed on to tap() that fails the
// test cleanly, but a caller that reads a member of the result directly must know that the
// question is there.
Node* anomaly(ProcessRun& r, const char* button) {
    Node* w = r.widgetInPanel("labelCompliance");
    return w ? w->find(button) : nullptr;
}

// The yes and no buttons of a PPE item page; a plain decision uses the same template, so this
// serves both.
Node* item(ProcessRun& r, const char* button) {
    Node* w = r.widgetInPanel("buttonDecisionContent");
    return w ? w->find(button) : nullptr;
}

// The ASSERT returns from this helper alone: after a failure the calling test goes on with nothing
// entered.
void validate(ProcessRun& r, const std::string& value) {
    Node* w = r.widgetInPanel("labelDecisionContent");
    ASSERT_NE(w, nullptr);
    w->find("dataInput")->setTextByUser(value);
    r.tap(w->find("btValidate"));
}

// Expected values in the order the tests write them: answers counted as ok, answers counted as not
// ok, the mark of the current page, and the history. {2, 1, 0, {0, 0, 0, 1}} is two ok, one not
// ok, an unmarked page and four history entries.
struct Totals {
    int ok;
    int notOk;
    int mark;
    std::vector<std::int32_t> history;
};

// The checks don't stop the test, so one wrong total still lets the other three be reported, each
// under the text of `where`.
void expectTotals(ProcessRun& r, const Totals& t, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(r.e().totals().sumComplianceOk, t.ok);
    EXPECT_EQ(r.e().totals().sumComplianceNotOk, t.notOk);
    EXPECT_EQ(r.e().answers().compliance_check_not_ok, t.mark);
    EXPECT_EQ(r.e().totals().histotyCompliance, t.history);
}

// Each Next appends the mark of the page being left to the history, which starts as a single 0. An
// anomaly answered yes counts as not ok and sets the mark to 1; no counts as ok and clears it.
// Changing an answer moves its count from one sum to the other, and Back takes out what the panel
// left and the one returned to had added. The value check of a text decision adds to neither sum.
TEST(EngineCompliance, AnomalyQuestionsPpeItemsTotalsAndHistoryOverARunWithABack) {
    ProcessRun r("compliance");
    r.open();
    DynamicContent& e = r.e();
    expectTotals(r, {0, 0, 0, {0}}, "start");

    r.next();  // n1
    EXPECT_TRUE(e.nodes().warningCompliance->active);
    EXPECT_FALSE(e.nodes().btNext->interactable);
    EXPECT_EQ(e.nodes().titleComplianceWarning_t->text, "NECESSARY ACTION");
    EXPECT_EQ(e.nodes().textComplianceWarning_t->text, "Report the presence or absence of anomalies");
    EXPECT_EQ(r.widgetInPanel("labelCompliance")->find("title")->text, "Is there anomaly?");
    EXPECT_EQ(anomaly(r, "btYes_t")->text, "YES");
    expectTotals(r, {0, 0, 0, {0, 0}}, "begin left");

    // Yes gives 0 ok and 1 not ok; the no that follows gives 1 and 0, not 1 and 1, and a repeated
    // no must not count twice.
    r.tap(anomaly(r, "btYes"));
    EXPECT_FALSE(e.nodes().warningCompliance->active);
    EXPECT_TRUE(e.nodes().btNext->interactable);
    EXPECT_EQ(anomaly(r, "btYes")->media, "btGeral_o");
    expectTotals(r, {0, 1, 1, {0, 0}}, "anomaly yes");
    r.tap(anomaly(r, "btNo"));
    expectTotals(r, {1, 0, 0, {0, 0}}, "then no: one more ok, no more not ok");
    r.tap(anomaly(r, "btNo"));
    expectTotals(r, {1, 0, 0, {0, 0}}, "no again changes nothing");

    r.next();  // i1: an empty instruction still asks
    EXPECT_EQ(e.nodes().textComplianceWarning_t->text, "Report to presence or none of anomalies");
    EXPECT_FALSE(e.nodes().btNext->interactable);
    r.tap(anomaly(r, "btYes"));
    expectTotals(r, {1, 1, 1, {0, 0, 0}}, "instruction anomaly");

    r.next();  // d1: a text decision and the anomaly question
    EXPECT_EQ(e.nodes().textWarning_t->text, "Inform the requested to proceed");
    // The step has two open questions, and Next unlocks when both are answered; the value check
    // alone isn't enough.
    validate(r, "OK");
    EXPECT_FALSE(e.nodes().btNext->interactable);  // the anomaly question is still open
    r.tap(anomaly(r, "btNo"));
    EXPECT_TRUE(e.nodes().btNext->interactable);
    // The new last entry, 1, is the mark carried over from i1, whose anomaly was answered yes.
    expectTotals(r, {2, 1, 0, {0, 0, 0, 1}}, "decision answered");

    r.next();  // c1
    r.tap(anomaly(r, "btYes"));
    expectTotals(r, {2, 2, 1, {0, 0, 0, 1, 0}}, "choice anomaly");

    // Back to d1: the choice's answer and d1's entry leave the totals; d1 asks everything again.
    r.backAndSettle();
    EXPECT_EQ(e.runState().actualStep, "decision");
    EXPECT_TRUE(e.nodes().warningCompliance->active);
    EXPECT_TRUE(e.nodes().warning->active);
    EXPECT_FALSE(e.nodes().btNext->interactable);
    EXPECT_EQ(e.nodes().textComplianceWarning_t->text, "Report the presence or absence of anomalies");
    // From {2, 2} the choice's anomaly takes one not ok away and d1's earlier no takes one ok,
    // giving {1, 1}. The history loses the 0 that was added when d1 was left.
    expectTotals(r, {1, 1, 0, {0, 0, 0, 1}}, "after Back");

    // The value doesn't match, yet the run goes on: a failed check picks the other branch and
    // doesn't block Next.
    validate(r, "x");  // the no branch leads to c1 as well
    r.tap(anomaly(r, "btYes"));
    r.next();
    r.tap(r.widgetInPanel("alternativeContent")->find("btAlternative"));
    r.tap(anomaly(r, "btNo"));
    // This time d1 was left with its anomaly answered yes, so its entry is 1 where it was 0 before
    // Back.
    expectTotals(r, {2, 2, 0, {0, 0, 0, 1, 1}}, "choice answered");

    r.next();  // e1 item 0: no anomaly question on item pages
    EXPECT_EQ(r.widgetInPanel("labelCompliance"), nullptr);
    EXPECT_FALSE(e.nodes().warningCompliance->active);
    r.tap(item(r, "btNo"));
    // An unconfirmed item counts like an anomaly: not ok rises from 2 to 3 and the mark is set.
    // Confirming it afterwards moves that count over to ok.
    expectTotals(r, {2, 3, 1, {0, 0, 0, 1, 1, 0}}, "item not confirmed");
    r.tap(item(r, "btYes"));
    expectTotals(r, {3, 2, 0, {0, 0, 0, 1, 1, 0}}, "item confirmed after all");
    r.next();  // item 1
    r.tap(item(r, "btNo"));
    r.next();  // m1
    r.tap(r.widgetInPanel("alternativeContent", 0)->find("btAlternative"));
    r.tap(r.widgetInPanel("alternativeContent", 1)->find("btAlternative"));
    r.tap(anomaly(r, "btNo"));
    r.next();  // end
    EXPECT_EQ(e.runState().actualStep, "end");
    // Nine entries: the initial 0, then the marks of begin, n1, i1, d1, c1, item 0, item 1 and m1.
    // The last three steps bring 3 ok and 2 not ok to 4 and 3: item 1 adds a not ok, m1 an ok.
    expectTotals(r, {4, 3, 0, {0, 0, 0, 1, 1, 0, 0, 1, 0}}, "end");

    std::vector<std::pair<std::string, int>> marks;
    for (const auto& c : r.log.calls) marks.emplace_back(c.type, c.mark);
    // The decision appears twice because it was left by Next twice, first with mark 0, then with
    // 1. The choice appears once: its first visit ended with Back, which writes no record. Each
    // PPE item gets a record of its own.
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"start", 0},
                                                               {"begin", 0},
                                                               {"normal", 0},
                                                               {"instruction", 1},
                                                               {"decision", 0},
                                                               {"decision", 1},
                                                               {"only_choice", 0},
                                                               {"epi", 0},
                                                               {"epi", 1},
                                                               {"multiple_choice", 0},
                                                               {"end", 0},
                                                               {"finish", 0}}));
    EXPECT_EQ(r.log.calls[9].choices, (std::vector<std::string>{"401", "402"}));
}

// Leaving the begin step added a history entry but no answer. Back must drop n1's ok and that
// entry and stop there; subtracting for begin as well would push a sum below 0.
TEST(EngineCompliance, BackFromTheFirstPanelTakesNothingForTheBeginStep) {
    ProcessRun r("compliance");
    r.open();
    r.next();
    r.tap(anomaly(r, "btNo"));
    expectTotals(r, {1, 0, 0, {0, 0}}, "n1 answered");
    r.backAndSettle();
    expectTotals(r, {0, 0, 0, {0}}, "back at the begin panel");
    EXPECT_FALSE(r.e().nodes().btBack->interactable);
    EXPECT_TRUE(r.e().nodes().btNext->interactable);
    EXPECT_FALSE(r.e().nodes().warningCompliance->active);
}

// The mark still follows the PPE answers while the sums and the history stay as they were at the
// start, however many pages are passed.
TEST(EngineCompliance, WithCheckingOffNoQuestionNoTotalsNoHistory) {
    ProcessRun r("tour");
    r.open();
    r.next();
    EXPECT_EQ(r.widgetInPanel("labelCompliance"), nullptr);
    EXPECT_FALSE(r.e().nodes().warningCompliance->active);
    r.next();
    r.tap(r.e().nodes().btEvidence);
    r.next();
    r.tap(item(r, "btYes"));
    r.next();  // PPE item 0
    r.tap(item(r, "btNo"));
    EXPECT_EQ(r.e().answers().compliance_check_not_ok, 1);
    r.tap(item(r, "btYes"));
    EXPECT_EQ(r.e().answers().compliance_check_not_ok, 0);
    r.tap(item(r, "btNo"));
    EXPECT_EQ(r.e().answers().compliance_check_not_ok, 1);  // with checking off every answer sets the mark
    EXPECT_EQ(r.e().totals().sumComplianceOk, 0);
    EXPECT_EQ(r.e().totals().sumComplianceNotOk, 0);
    EXPECT_EQ(r.e().totals().histotyCompliance, (std::vector<std::int32_t>{0}));
}

}  // namespace
}  // namespace tolmo::test
