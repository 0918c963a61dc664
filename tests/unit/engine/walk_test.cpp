// Walks the fixture revisions with Next and Back on a virtual clock.
#include <gtest/gtest.h>

#include <functional>

#include "engine_harness.h"

namespace tolmo::test {
namespace {

// Drives the process engine through the "tour" and "values" fixtures by tapping buttons and
// advancing frames, then compares run state, panels and log records with literal expectations. The
// long tests are tables of moves: a row's action starts from the state the previous row left, and
// expectState checks the outcome field by field, so row order matters. Smaller helpers find the
// answer buttons in the panel or enter a value. Rows fill the fields by position, and index is
// 1000 on pages that are not item pages. Other tests cover Back, presses during a pending panel
// removal, branch choice and value validation.
struct Expected {
    std::string actualStepId;
    std::string actualStep;
    int page;
    int index;  // indexContentEpiTool
    bool next;  // Next interactable
    bool back;  // Back interactable
    bool warning;
    std::string title;  // titleStepName
};

// The trace label names the failing row, since the checks are shared by the tables. They are
// non-fatal, so one wrong field does not hide the others of the same page. The scroll check ties
// position to panel count: with 13 panels the value must be 12.
void expectState(ProcessRun& r, const Expected& x, const std::string& where) {
    SCOPED_TRACE(where);
    DynamicContent& e = r.e();
    EXPECT_EQ(e.runState().actualStepId, x.actualStepId);
    EXPECT_EQ(e.runState().actualStep, x.actualStep);
    EXPECT_EQ(e.runState().page, x.page);
    EXPECT_EQ(e.runState().indexContentEpiTool, x.index);
    EXPECT_EQ(e.nodes().btNext->interactable, x.next);
    EXPECT_EQ(e.nodes().btBack->interactable, x.back);
    EXPECT_EQ(e.nodes().warning->active, x.warning);
    EXPECT_EQ(e.nodes().titleStepName->text, x.title);
    // The current panel is the last one and is in view.
    EXPECT_EQ(e.nodes().scrollSnap->value, static_cast<double>(e.panelList().size() - 1));
}

// Returns null when the panel has no widget of that template, so a caller that dereferences the
// result depends on the right step being shown.
Node* yes(ProcessRun& r, const char* templ = "buttonDecisionContent") {
    Node* w = r.widgetInPanel(templ);
    return w ? w->find("btYes") : nullptr;
}
Node* no(ProcessRun& r, const char* templ = "buttonDecisionContent") {
    Node* w = r.widgetInPanel(templ);
    return w ? w->find("btNo") : nullptr;
}
// nth picks among the alternative widgets of the panel, counted from 0 (0 is A and 1 is B in the
// tour rows).
Node* alternative(ProcessRun& r, int nth) {
    Node* w = r.widgetInPanel("alternativeContent", nth);
    return w ? w->find("btAlternative") : nullptr;
}
// Types as a user would and then presses Validate, because typing alone does not answer the step.
// The fatal assertion leaves only this helper: the calling test goes on after a missing widget.
void validate(ProcessRun& r, const std::string& value) {
    Node* w = r.widgetInPanel("labelDecisionContent");
    ASSERT_NE(w, nullptr);
    w->find("dataInput")->setTextByUser(value);
    r.tap(w->find("btValidate"));
}

// One table row: act runs first, then after is compared. The description doubles as the trace
// label.
struct Move {
    const char* what;
    std::function<void(ProcessRun&)> act;
    Expected after;
};

// The first row has an empty action, so it checks the state right after open. Steps that need an
// answer get two rows, one on arrival with Next off and one after the answer with Next on.
TEST(EngineWalk, TourThroughEveryStepKindForwardToTheEnd) {
    ProcessRun r("tour");
    r.open();
    const std::string name = "Pump inspection";
    const auto next = [](ProcessRun& x) { x.next(); };
    const std::vector<Move> moves = {
        {"begin panel", [](ProcessRun&) {}, {"b", "begin", 0, 1000, true, false, false, name}},
        {"normal", next, {"n1", "", 1, 1000, true, true, false, "Check the pump housing"}},
        {"instruction waits for its photo", next, {"i1", "", 2, 1000, false, true, false, "Prepare the area"}},
        {"photo taken",
         [](ProcessRun& x) { x.tap(x.e().nodes().btEvidence); },
         {"i1", "", 2, 1000, true, true, false, "Prepare the area"}},
        {"yes/no decision", next, {"d1", "decision", 3, 1000, false, true, true, "Is there a leak?"}},
        {"answered yes",
         [](ProcessRun& x) { x.tap(yes(x)); },
         {"d1", "decision", 3, 1000, true, true, false, "Is there a leak?"}},
        {"PPE item 0", next, {"e1", "epiTool", 4, 0, false, true, true, "PPE"}},
        {"item 0 confirmed", [](ProcessRun& x) { x.tap(yes(x)); }, {"e1", "epiTool", 4, 0, true, true, false, "PPE"}},
        {"PPE item 1", next, {"e1", "epiTool", 5, 1, false, true, true, "PPE"}},
        {"item 1 not confirmed",
         [](ProcessRun& x) { x.tap(no(x)); },
         {"e1", "epiTool", 5, 1, true, true, false, "PPE"}},
        {"PPE item 2", next, {"e1", "epiTool", 6, 2, false, true, true, "PPE"}},
        {"item 2 confirmed", [](ProcessRun& x) { x.tap(yes(x)); }, {"e1", "epiTool", 6, 2, true, true, false, "PPE"}},
        {"tool item 0 waits for a video", next, {"t1", "epiTool", 7, 0, false, true, true, "Tools"}},
        {"video and confirmation",
         [](ProcessRun& x) {
             // Both the video and the confirmation come before the state is checked, so this row
             // shows that Next is on once the two are given, not what either does alone.
             x.tap(x.e().nodes().btEvidence);
             x.tap(yes(x));
         },
         {"t1", "epiTool", 7, 0, true, true, false, "Tools"}},
        {"tool item 1 asks for a video again", next, {"t1", "epiTool", 8, 1, false, true, true, "Tools"}},
        {"video and confirmation",
         [](ProcessRun& x) {
             x.tap(x.e().nodes().btEvidence);
             x.tap(yes(x));
         },
         {"t1", "epiTool", 8, 1, true, true, false, "Tools"}},
        {"only choice", next, {"c1", "alternative", 9, 1000, false, true, true, "Pressure gauge reading"}},
        {"A then B: only B stays",
         [](ProcessRun& x) {
             // On a single-choice step the second tap replaces the first. The loop below confirms
             // it: only "c1-6" stays selected and only "102" is the stored choice.
             x.tap(alternative(x, 0));
             x.tap(alternative(x, 1));
         },
         {"c1", "alternative", 9, 1000, true, true, false, "Pressure gauge reading"}},
        {"multiple choice", next, {"c2", "alternative", 10, 1000, false, true, true, "Visible damage"}},
        {"A, B, then A again: only B",
         [](ProcessRun& x) {
             // Here choices toggle independently: A on, B on, A off. B alone remains, which the c2
             // record shows as the single value "202".
             x.tap(alternative(x, 0));
             x.tap(alternative(x, 1));
             x.tap(alternative(x, 0));
         },
         {"c2", "alternative", 10, 1000, true, true, false, "Visible damage"}},
        {"value decision", next, {"d2", "decision", 11, 1000, false, true, true, "Outlet pressure"}},
        {"not a number",
         [](ProcessRun& x) { validate(x, "abc"); },
         {"d2", "decision", 11, 1000, false, true, true, "Outlet pressure"}},
        {"outside 16 bits",
         [](ProcessRun& x) { validate(x, "40000"); },
         {"d2", "decision", 11, 1000, false, true, true, "Outlet pressure"}},
        {"inside the range",
         [](ProcessRun& x) { validate(x, "15"); },
         {"d2", "decision", 11, 1000, true, true, false, "Outlet pressure"}},
        {"end", next, {"end", "end", 12, 1000, false, false, false, name}},
    };
    for (const Move& m : moves) {
        m.act(r);
        expectState(r, m.after, m.what);
        // The c1 step has two rows. Requiring Next to be on picks the one after the taps, as there
        // is nothing selected to compare on arrival.
        if (m.after.actualStepId == "c1" && m.after.next) {
            EXPECT_EQ(r.e().runState().selectableAlternatives, (std::vector<std::string>{"c1-6"}));
            EXPECT_EQ(r.e().answers().alternativeChoice, (std::vector<std::string>{"102"}));
        }
    }

    DynamicContent& e = r.e();
    // The history holds an entry per page, not per step: e1 appears three times for its three
    // items and t1 twice. With the begin and end pages that makes 13 ids.
    EXPECT_EQ(e.runState().stepsIds,
              (std::vector<std::string>{"b", "n1", "i1", "d1", "e1", "e1", "e1", "t1", "t1", "c1", "c2", "d2", "end"}));
    // Begin and end add no name, so this list has 11 entries against the 13 ids.
    EXPECT_EQ(
        e.runState().stepsName,
        (std::vector<std::string>{"Check the pump housing", "Prepare the area", "Is there a leak?", "PPE", "PPE", "PPE",
                                  "Tools", "Tools", "Pressure gauge reading", "Visible damage", "Outlet pressure"}));
    EXPECT_EQ(e.nodes().startProcess->text, "Process finished:");
    // The photo belongs to i1. The two videos come from the single step t1, which asks again for
    // its second item.
    EXPECT_EQ(r.capture.requests, (std::vector<std::string>{"photo", "video", "video"}));
    EXPECT_EQ(e.panelList().size(), 13u);  // begin, 11 general panels, end
    EXPECT_EQ(e.panelList().back()->templ, "panelEnd");

    // One record per step left, taken before the next panel cleared the step's state.
    const std::vector<LogCall> expected = {
        {"start", "", 1000, 0, 0, "", {}},
        {"begin", "b", 1000, 0, 0, "", {}},
        {"normal", "n1", 1000, 0, 0, "", {}},
        {"instruction", "i1", 1000, 0, 0, "", {}},
        {"decision", "d1", 1000, 0, 1, "", {}},
        {"epi", "e1", 0, 0, 0, "", {}},
        {"epi", "e1", 1, 1, 0, "", {}},
        {"epi", "e1", 2, 0, 0, "", {}},
        {"tool", "t1", 0, 0, 0, "", {}},
        {"tool", "t1", 1, 0, 0, "", {}},
        {"only_choice", "c1", 1000, 0, 0, "", {"102"}},
        {"multiple_choice", "c2", 1000, 0, 0, "", {"202"}},
        {"decision", "d2", 1000, 0, 1, "15", {}},
        {"end", "end", 1000, 0, 0, "", {}},
        {"finish", "end", 1000, 0, 0, "", {}},
    };
    // Sizes must match before the loop, or indexing could run past the recorded calls. Of the e1
    // records only item 1 carries mark 1, because it was answered No. The end and finish records
    // are already there on reaching the end page, without another Next.
    ASSERT_EQ(r.log.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.log.calls[i], expected[i]) << "record " << i;

    // The run is over: Next does nothing more.
    r.e().BtNext();
    // A frame runs after the direct call so that work put off to the next update would also show
    // up in the counts.
    r.frame();
    EXPECT_EQ(r.log.calls.size(), expected.size());
    EXPECT_EQ(e.panelList().size(), 13u);
}

TEST(EngineWalk, ContainerKeysArePageStepIdAndItemIndex) {
    ProcessRun r("tour");
    r.open();
    r.next();
    EXPECT_NE(r.inPanel("1n1"), nullptr);
    r.next();
    r.tap(r.e().nodes().btEvidence);
    r.next();
    r.tap(yes(r));
    for (int item = 0; item < 3; ++item) {
        r.next();
        // Begin, n1, i1 and d1 take pages 0 to 3, so the PPE items start at page 4: item 0 gives
        // "4e1?0" and item 2 gives "6e1?2". The item suffix follows the question mark; "1n1" above
        // has none.
        const std::string key = std::to_string(4 + item) + "e1?" + std::to_string(item);
        EXPECT_NE(r.inPanel(key), nullptr) << key;
        r.tap(yes(r));
    }
    r.next();
    EXPECT_EQ(r.e().runState().indexContentEpiTool, 0);  // the next step is a tool step: from 1000 to its first item
    EXPECT_NE(r.inPanel("7t1?0"), nullptr);
}

TEST(EngineWalk, NextStopsTheAudioPlayersAndMarksTheScroll) {
    ProcessRun r("tour");
    r.open();
    // The player is added by hand under the root, outside the step panels, so its disappearance
    // after Next is not a side effect of a panel being removed.
    Node& player = r.screen->root().add("questionAudioPlayer");
    player.addTag("Audio");
    EXPECT_FALSE(r.e().runState().changeScroll);
    r.next();
    EXPECT_TRUE(r.e().runState().changeScroll);
    EXPECT_EQ(r.screen->find("questionAudioPlayer"), nullptr);
}

// Walks to the third PPE item of the tour without answering the item pages.
void toThirdPpeItem(ProcessRun& r) {
    r.open();
    r.next();
    r.next();
    r.tap(r.e().nodes().btEvidence);
    r.next();
    r.tap(yes(r));
    // Items 0 and 1 are confirmed with Yes on the way and item 2 is left open, so the walk ends on
    // page 6, item index 2, with seven panels and seven records (start plus one for each of the
    // six Next presses).
    r.next();
    r.tap(yes(r));
    r.next();
    r.tap(yes(r));
    r.next();
}

TEST(EngineWalk, BackThroughPpeItemsDecisionEvidenceToTheBeginPanel) {
    ProcessRun r("tour");
    toThirdPpeItem(r);
    ASSERT_EQ(r.e().runState().indexContentEpiTool, 2);
    const std::vector<Move> moves = {
        {"PPE item 1", [](ProcessRun& x) { x.backAndSettle(); }, {"e1", "epiTool", 5, 1, false, true, true, "PPE"}},
        {"PPE item 0", [](ProcessRun& x) { x.backAndSettle(); }, {"e1", "epiTool", 4, 0, false, true, true, "PPE"}},
        {"decision asks again",
         [](ProcessRun& x) { x.backAndSettle(); },
         {"d1", "decision", 3, 1000, false, true, true, "Is there a leak?"}},
        {"instruction asks for its photo again",
         [](ProcessRun& x) { x.backAndSettle(); },
         {"i1", "", 2, 1000, false, true, false, "Prepare the area"}},
        {"normal",
         [](ProcessRun& x) { x.backAndSettle(); },
         {"n1", "", 1, 1000, true, true, false, "Check the pump housing"}},
        {"begin: Back off",
         [](ProcessRun& x) { x.backAndSettle(); },
         {"b", "begin", 0, 1000, true, false, false, "Pump inspection"}},
    };
    // Starts at 7 and is decremented once per row, in the first check after expectState. The two
    // checks below it use the reduced value: after the first Back there are 6 panels, 6 ids and 5
    // names, as begin has no name.
    std::size_t panels = r.e().panelList().size();
    for (const Move& m : moves) {
        m.act(r);
        expectState(r, m.after, m.what);
        EXPECT_EQ(r.e().panelList().size(), --panels) << m.what;
        EXPECT_EQ(r.e().runState().stepsIds.size(), panels) << m.what;
        EXPECT_EQ(r.e().runState().stepsName.size(), panels - 1) << m.what;
        if (m.after.actualStepId == "d1") {
            EXPECT_EQ(r.e().nodes().textWarning_t->text, "Choose to proceed");
        }
        if (m.after.actualStepId == "i1") {
            EXPECT_TRUE(r.e().nodes().evidence->active);
            EXPECT_EQ(r.e().nodes().textEvidence_t->text, "Take a photo to proceed");
        }
    }
    EXPECT_EQ(r.e().runState().stepsIds, (std::vector<std::string>{"b"}));
    // Back is off and, pressed anyway, changes nothing.
    r.e().BtBack();
    r.frame();
    EXPECT_EQ(r.e().runState().page, 0);
    EXPECT_EQ(r.e().runState().stepsIds.size(), 1u);
    // Going back writes no record.
    EXPECT_EQ(r.log.types().size(), 7u);
}

TEST(EngineWalk, BackToAnItemPageAsksForThatItemAgain) {
    ProcessRun r("tour");
    toThirdPpeItem(r);
    // Item 1 was answered Yes on the way here. Answering item 2 as well makes sure that neither
    // answer carries over to the page returned to.
    r.tap(no(r));  // item 2 answered
    r.backAndSettle();
    ASSERT_EQ(r.e().runState().indexContentEpiTool, 1);
    r.frame();
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    EXPECT_TRUE(r.e().nodes().warning->active);
    const auto records = r.log.calls.size();
    // The click itself must report that it was refused, and the unchanged record count shows that
    // nothing ran behind it.
    EXPECT_FALSE(r.e().nodes().btNext->click());
    EXPECT_EQ(r.log.calls.size(), records);  // nothing logged for an unanswered item
    r.tap(no(r));
    r.next();
    ASSERT_EQ(r.log.calls.size(), records + 1);
    EXPECT_EQ(r.log.calls.back().indexContentEpiTool, 1);
    // Mark 1 is the No given now; the record from the first pass over item 1 was written after a
    // Yes.
    EXPECT_EQ(r.log.calls.back().mark, 1);
}

TEST(EngineWalk, PressesBeforeTheLeftPanelIsRemovedAreIgnored) {
    ProcessRun r("tour");
    toThirdPpeItem(r);
    const auto panels = r.e().panelList().size();
    const auto records = r.log.calls.size();
    // Kept to recognise the panel while it waits for removal. After the removal only its address
    // is compared; it must not be dereferenced then.
    Node* left = r.e().panelList().back();
    r.back();
    // The item page returned to is answered at once, so Next is on while the left panel waits.
    r.tap(r.e().panelList()[panels - 2]->find("btYes"));
    // Fatal on purpose: if Next were off, the ignored tap below would prove nothing about the
    // pending removal.
    ASSERT_TRUE(r.e().nodes().btNext->interactable);
    r.seconds(0.2);
    // Still there, still last: a Next or Back now would act on the wrong panel.
    ASSERT_EQ(r.e().panelList().size(), panels);
    EXPECT_EQ(r.e().panelList().back(), left);
    r.tap(r.e().nodes().btNext);
    r.tap(r.e().nodes().btBack);
    EXPECT_EQ(r.e().runState().page, 5);
    EXPECT_EQ(r.e().runState().indexContentEpiTool, 1);
    EXPECT_EQ(r.log.calls.size(), records);
    // Brings the total to 0.6 seconds after Back. The panel was still present at 0.2, so the
    // removal falls between the two.
    r.seconds(0.4);
    EXPECT_EQ(r.e().panelList().size(), panels - 1);
    EXPECT_NE(r.e().panelList().back(), left);
    EXPECT_EQ(r.screen->find("6e1?2"), nullptr);  // destroyed at the frame end
    // Once removed, Next works again, onto the same item page.
    r.tap(yes(r));
    r.next();
    EXPECT_EQ(r.e().runState().page, 6);
    EXPECT_EQ(r.e().runState().indexContentEpiTool, 2);
    EXPECT_NE(r.inPanel("6e1?2"), nullptr);
    EXPECT_EQ(r.e().panelList().size(), panels);
}

TEST(EngineWalk, DecisionCaptionOrderChoosesTheBranch) {
    // d1's first target is "yes" (e1); "no" leads to n2.
    ProcessRun r("tour");
    r.open();
    r.next();
    r.next();
    r.tap(r.e().nodes().btEvidence);
    r.next();
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    r.tap(no(r));
    // No picks the second target and stores 0 as the selection, while the tour's Yes on the same
    // step is logged as 1. Only the pressed button gets the highlighted image.
    EXPECT_EQ(r.e().runState().nextStepIdDecision, "n2");
    EXPECT_EQ(r.e().answers().selectedDeciosion, 0);
    EXPECT_EQ(no(r)->media, "btGeral_o");
    EXPECT_EQ(yes(r)->media, "btGeral");
    r.next();
    EXPECT_EQ(r.e().runState().actualStepId, "n2");
    EXPECT_TRUE(r.e().runState().nextStepIdDecision.empty());
    // The highlight of the left panel's buttons went back to normal with the flag.
    Node* leftYesNo = r.e().panelList()[3]->find("btNo");
    ASSERT_NE(leftYesNo, nullptr);
    EXPECT_EQ(leftYesNo->media, "btGeral");
}

TEST(EngineWalk, ValueDecisionsWithFailingThenPassingValidations) {
    ProcessRun r("values");
    r.open();
    r.next();
    Node* input = r.widgetInPanel("labelDecisionContent");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->find("keypad")->text, "decimal");
    EXPECT_EQ(r.e().nodes().textWarning_t->text, "Inform the requested to proceed");
    // Empty: the field's message, still unanswered.
    validate(r, "");
    EXPECT_TRUE(input->find("error")->active);
    EXPECT_EQ(input->find("error_t")->text, "The field must be filled in.");
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    // The mark stays over frames while the entry is as it was, and goes once it is typed over;
    // the step stays unanswered until Validate.
    r.frame();
    EXPECT_TRUE(input->find("error")->active);
    // Typing without Validate clears the error mark on the next frame but does not answer the
    // step, so Next stays off.
    input->find("dataInput")->setTextByUser("2");
    r.frame();
    EXPECT_FALSE(input->find("error")->active);
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    // A comma decimal against bounds "1,5" and "2.5": a failing one, then a passing one.
    validate(r, "2,6");
    EXPECT_FALSE(input->find("error")->active);
    // "2,6" is read as 2.6, above the upper bound 2.5, so the run is routed to r1. The step still
    // counts as answered and can be validated again.
    EXPECT_EQ(r.e().runState().nextStepIdDecision, "r1");
    EXPECT_EQ(r.e().nodes().textProblem->text,
              "The reported value is different from the expected one. The process will go through the non-compliance "
              "flow for this activity.");
    validate(r, "2.5");
    // The upper bound is inclusive: 2.5 passes and replaces the r1 route chosen by the earlier
    // value.
    EXPECT_EQ(r.e().runState().nextStepIdDecision, "d2");
    EXPECT_EQ(r.e().answers().selectedDeciosion, 1);
    EXPECT_EQ(r.e().nodes().titleProblem->text, "Reported data analysis");
    EXPECT_TRUE(r.e().nodes().panelModal->active);
    EXPECT_TRUE(r.e().nodes().btNext->interactable);
    // A value that does not parse after a valid one: unanswered again, the inform texts shown.
    validate(r, "2.x");
    EXPECT_FALSE(r.e().runState().clickedDecision);
    EXPECT_FALSE(r.e().nodes().btNext->interactable);
    EXPECT_TRUE(r.e().nodes().warning->active);
    // The unparsable entry withdrew the answer, so a valid value is needed again before Next. This
    // last one, "2", is what the record holds.
    validate(r, "2");
    r.next();
    EXPECT_EQ(r.e().runState().actualStepId, "d2");
    // The entered value of the left step is gone.
    EXPECT_EQ(r.e().panelList()[1]->find("dataInput")->text, "");
    validate(r, "ok");  // text: case does not matter
    r.next();
    EXPECT_EQ(r.e().runState().actualStepId, "d3");
    EXPECT_EQ(r.widgetInPanel("labelDecisionContent")->find("keypad")->text, "integer");
    validate(r, "5");  // greater_than 5: no
    EXPECT_EQ(r.e().runState().nextStepIdDecision, "r1");
    // The bound is strict: 5 was routed to r1, and 6 is the first whole number that passes and
    // leads to the end.
    validate(r, "6");
    EXPECT_EQ(r.e().runState().nextStepIdDecision, "end");
    r.next();
    EXPECT_EQ(r.e().runState().actualStep, "end");
    const auto& calls = r.log.calls;
    // Start, begin, three value steps, end and finish make seven. The rejected and replaced
    // entries left no records of their own.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].type, "begin");
    EXPECT_EQ(calls[2].dataInput, "2");
    EXPECT_EQ(calls[3].dataInput, "ok");
    EXPECT_EQ(calls[4].dataInput, "6");
    EXPECT_EQ(calls[4].selected, 1);
}

}  // namespace
}  // namespace tolmo::test
