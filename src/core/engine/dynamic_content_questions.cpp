// Answers to the questions of a panel: decisions, the value check, the anomaly question and the
// PPE or tool confirmations, with the compliance totals they move.
#include <vector>

#include "core/engine/decision_rule.h"
#include "core/engine/dynamic_content.h"
#include "core/session/config.h"
#include "core/texts/process_texts.h"

namespace tolmo {

// Stores the way on that belongs to the pressed button and marks the decision as answered. Nothing
// is checked here: stepId and selected are taken as the caller passes them, and a second press
// replaces the first.
void DynamicContent::btDecisonClick(const std::string& stepId, std::int32_t selected) {
    run_.nextStepIdDecision = stepId;
    answers_.selectedDeciosion = selected;
    run_.clickedDecision = true;
}

// Stores the rule, its bounds and the raw entry first, so answers_ holds them whatever the check
// says. Just Satisfied and NotSatisfied count as an answer; the other outcomes clear
// clickedDecision and nextStepIdDecision, so that no way on from an earlier validation lingers.
// error and errorText may be null, while the nodes in nodes_ are used without a test.
void DynamicContent::btDecisonVailidate(const std::string& rule, const std::string& value1, const std::string& value2,
                                        const std::string& valueType, const std::string& dataInput,
                                        const std::string& nextPanelYes, const std::string& nextPanelNo, Node* error,
                                        Node* errorText) {
    answers_.ruleDecision = rule;
    answers_.value1Decision = value1;
    answers_.value2Decision = value2;
    answers_.valueTypeDecision = valueType;
    answers_.dataInputDecision = dataInput;

    const Language l = language();
    std::vector<Node*> choice;
    if (!panelList_.empty()) panelList_.back()->findByTag(kRuleChoiceTag, choice);
    // Buttons shown for an earlier unevaluated rule are hidden before each check; only the last
    // group of cases in the switch shows them again. An empty panelList_ leaves choice empty, and
    // the loops do nothing.
    for (Node* c : choice) c->active = false;
    // An entry that cannot be checked leaves the decision unanswered, also after an earlier
    // validation; the field says why.
    const auto unanswered = [&](const Texts3& why) {
        run_.clickedDecision = false;
        run_.nextStepIdDecision.clear();
        // A No stores 0 as well, so clickedDecision is what tells an unanswered decision from a
        // No.
        answers_.selectedDeciosion = 0;
        if (error) error->active = true;
        if (errorText) errorText->text = why.in(l);
        nodes_.btNext->interactable = false;
        nodes_.warning->active = true;
    };
    if (dataInput.empty()) {
        unanswered(process_texts::kFieldEmpty);
        setWarning(false);
        return;
    }
    if (error) error->active = false;

    switch (evaluateDecisionRule(rule, value1, value2, valueType, dataInput)) {
        case RuleOutcome::Satisfied:
            run_.clickedDecision = true;
            answers_.selectedDeciosion = 1;
            run_.nextStepIdDecision = nextPanelYes;
            decisionYes();
            return;
        case RuleOutcome::NotSatisfied:
            run_.clickedDecision = true;
            answers_.selectedDeciosion = 0;
            run_.nextStepIdDecision = nextPanelNo;
            decisionNo();
            return;
        case RuleOutcome::BadInput: {
            const Texts3& why = valueType == "integer" ? process_texts::kValueNotWhole : process_texts::kValueNotNumber;
            unanswered(why);
            // unanswered writes the reason to the field only, and only when errorText is given;
            // the warning panel needs its own copy of the text.
            nodes_.textWarning_t->text = why.in(l);
            return;
        }
        case RuleOutcome::InputOutOfRange:
            unanswered(process_texts::kValueOutOfRange);
            nodes_.textWarning_t->text = process_texts::kValueOutOfRange.in(l);
            return;
        case RuleOutcome::BadBound:
        case RuleOutcome::UnknownRule:
        case RuleOutcome::UnknownType:
            // The entry is recorded as given; the technician chooses the way on (placeDecision
            // set up the buttons), and the choice counts neither as yes nor as no.
            run_.clickedDecision = false;
            run_.nextStepIdDecision.clear();
            answers_.selectedDeciosion = kDecisionNotEvaluated;
            for (Node* c : choice) c->active = true;
            setWarning(true);
            nodes_.btNext->interactable = false;
            nodes_.warning->active = true;
            showModal(process_texts::kDecisionTitle.in(l), process_texts::kDecisionUnchecked.in(l));
            return;
    }
}

// Only shows the message. The answer and the next step id must already be set, as
// btDecisonVailidate does before the call.
void DynamicContent::decisionYes() {
    const Language l = language();
    showModal(process_texts::kDecisionTitle.in(l), process_texts::kDecisionYes.in(l));
}

void DynamicContent::decisionNo() {
    const Language l = language();
    showModal(process_texts::kDecisionTitle.in(l), process_texts::kDecisionNo.in(l));
}

// A "yes" to the anomaly question counts as not compliant, the opposite of btClickEpiTool.
// complianceNotOk and complianceOk remember the answer already counted: both 0 means none yet, and
// after a first answer one of them is 1, which lets a changed answer be taken back out of the
// totals.
void DynamicContent::btCompliance(const std::string& choose) {
    nodes_.warningCompliance->active = false;
    if (answers_.complianceNotOk == 0 && answers_.complianceOk == 0) {
        if (choose == "yes") {
            answers_.complianceNotOk = 1;
            answers_.compliance_check_not_ok = 1;
            totals_.sumComplianceNotOk += 1;
        } else {
            answers_.complianceOk = 1;
            answers_.compliance_check_not_ok = 0;
            totals_.sumComplianceOk += 1;
        }
    } else if (answers_.complianceNotOk == 1 && answers_.complianceOk == 0) {
        // A changed answer moves one count between the totals: with 3 not ok and 5 ok, a "no"
        // gives 2 and 6. A repeated "yes" changes nothing, so pressing twice does not count twice.
        if (choose == "no") {
            answers_.complianceNotOk = 0;
            answers_.complianceOk = 1;
            answers_.compliance_check_not_ok = 0;
            totals_.sumComplianceNotOk -= 1;
            totals_.sumComplianceOk += 1;
        }
    } else if (answers_.complianceNotOk == 0 && answers_.complianceOk == 1) {
        if (choose == "yes") {
            answers_.complianceNotOk = 1;
            answers_.complianceOk = 0;
            answers_.compliance_check_not_ok = 1;
            totals_.sumComplianceNotOk += 1;
            totals_.sumComplianceOk -= 1;
        }
    }
}

void DynamicContent::btClickEpiTool(const std::string& choose) {
    run_.clickedEpiTool = true;
    // Without the compliance check, complianceNotOk and complianceOk are not moved here. While
    // both are 0, each press takes the first branch and just rewrites compliance_check_not_ok:
    // "no" gives 1, a following "yes" gives 0.
    const bool checking = config_.processRevisionsComplianceCheck == 1;
    if (answers_.complianceNotOk == 0 && answers_.complianceOk == 0) {
        if (choose == "no") {
            answers_.compliance_check_not_ok = 1;
            if (checking) {
                answers_.complianceNotOk = 1;
                totals_.sumComplianceNotOk += 1;
            }
        } else {
            answers_.compliance_check_not_ok = 0;
            if (checking) {
                answers_.complianceOk = 1;
                totals_.sumComplianceOk += 1;
            }
        }
    } else if (answers_.complianceNotOk == 1 && answers_.complianceOk == 0) {
        if (choose == "yes") {
            answers_.compliance_check_not_ok = 0;
            if (checking) {
                answers_.complianceNotOk = 0;
                answers_.complianceOk = 1;
                totals_.sumComplianceNotOk -= 1;
                totals_.sumComplianceOk += 1;
            }
        }
    } else if (answers_.complianceNotOk == 0 && answers_.complianceOk == 1) {
        // Takes back a counted "yes": with 4 ok and 0 not ok, a "no" gives 3 and 1. Both totals
        // must move together, or their sum would no longer match the answers counted.
        if (choose == "no") {
            answers_.compliance_check_not_ok = 1;
            if (checking) {
                answers_.complianceNotOk = 1;
                answers_.complianceOk = 0;
                totals_.sumComplianceNotOk += 1;
                totals_.sumComplianceOk -= 1;
            }
        }
    }
}

}  // namespace tolmo
