// Answers to the questions of a panel: decisions, the value check, the anomaly question and the
// PPE or tool confirmations, with the compliance totals they move.
#include <vector>

#include "core/engine/decision_rule.h"
#include "core/engine/dynamic_content.h"
#include "core/session/config.h"
#include "core/texts/process_texts.h"

namespace tolmo {

void DynamicContent::btDecisonClick(const std::string& stepId, std::int32_t selected) {
    nextStepIdDecision = stepId;
    selectedDeciosion = selected;
    clickedDecision = true;
}

void DynamicContent::btDecisonVailidate(const std::string& rule, const std::string& value1, const std::string& value2,
                                        const std::string& valueType, const std::string& dataInput,
                                        const std::string& nextPanelYes, const std::string& nextPanelNo, Node* error) {
    ruleDecision = rule;
    value1Decision = value1;
    value2Decision = value2;
    valueTypeDecision = valueType;
    dataInputDecision = dataInput;

    const Language l = language();
    Node* errorText = error ? error->find("error_t") : nullptr;
    std::vector<Node*> choice;
    if (!panelList_.empty()) panelList_.back()->findByTag(kRuleChoiceTag, choice);
    for (Node* c : choice) c->active = false;
    // An entry that cannot be checked leaves the decision unanswered, also after an earlier
    // validation; the field says why.
    const auto unanswered = [&](const Texts3& why) {
        clickedDecision = false;
        nextStepIdDecision.clear();
        selectedDeciosion = 0;
        if (error) error->active = true;
        if (errorText) errorText->text = why.in(l);
        btNext->interactable = false;
        warning->active = true;
    };
    if (dataInput.empty()) {
        unanswered(process_texts::kFieldEmpty);
        setWarning(false);
        return;
    }
    if (error) error->active = false;

    switch (evaluateDecisionRule(rule, value1, value2, valueType, dataInput)) {
        case RuleOutcome::Satisfied:
            clickedDecision = true;
            selectedDeciosion = 1;
            nextStepIdDecision = nextPanelYes;
            decisionYes();
            return;
        case RuleOutcome::NotSatisfied:
            clickedDecision = true;
            selectedDeciosion = 0;
            nextStepIdDecision = nextPanelNo;
            decisionNo();
            return;
        case RuleOutcome::BadInput: {
            const Texts3& why = valueType == "integer" ? process_texts::kValueNotWhole : process_texts::kValueNotNumber;
            unanswered(why);
            textWarning_t->text = why.in(l);
            return;
        }
        case RuleOutcome::InputOutOfRange:
            unanswered(process_texts::kValueOutOfRange);
            textWarning_t->text = process_texts::kValueOutOfRange.in(l);
            return;
        case RuleOutcome::BadBound:
        case RuleOutcome::UnknownRule:
        case RuleOutcome::UnknownType:
            // The entry is recorded as given; the technician chooses the way on (placeDecision
            // set up the buttons), and the choice counts neither as yes nor as no.
            clickedDecision = false;
            nextStepIdDecision.clear();
            selectedDeciosion = kDecisionNotEvaluated;
            for (Node* c : choice) c->active = true;
            setWarning(true);
            btNext->interactable = false;
            warning->active = true;
            showModal(process_texts::kDecisionTitle.in(l), process_texts::kDecisionUnchecked.in(l));
            return;
    }
}

void DynamicContent::decisionYes() {
    const Language l = language();
    showModal(process_texts::kDecisionTitle.in(l), process_texts::kDecisionYes.in(l));
}

void DynamicContent::decisionNo() {
    const Language l = language();
    showModal(process_texts::kDecisionTitle.in(l), process_texts::kDecisionNo.in(l));
}

void DynamicContent::btCompliance(const std::string& choose) {
    warningCompliance->active = false;
    if (complianceNotOk == 0 && complianceOk == 0) {
        if (choose == "yes") {
            complianceNotOk = 1;
            compliance_check_not_ok = 1;
            sumComplianceNotOk += 1;
        } else {
            complianceOk = 1;
            compliance_check_not_ok = 0;
            sumComplianceOk += 1;
        }
    } else if (complianceNotOk == 1 && complianceOk == 0) {
        if (choose == "no") {
            complianceNotOk = 0;
            complianceOk = 1;
            compliance_check_not_ok = 0;
            sumComplianceNotOk -= 1;
            sumComplianceOk += 1;
        }
    } else if (complianceNotOk == 0 && complianceOk == 1) {
        if (choose == "yes") {
            complianceNotOk = 1;
            complianceOk = 0;
            compliance_check_not_ok = 1;
            sumComplianceNotOk += 1;
            sumComplianceOk -= 1;
        }
    }
}

void DynamicContent::btClickEpiTool(const std::string& choose) {
    clickedEpiTool = true;
    const bool checking = config_.processRevisionsComplianceCheck == 1;
    if (complianceNotOk == 0 && complianceOk == 0) {
        if (choose == "no") {
            compliance_check_not_ok = 1;
            if (checking) {
                complianceNotOk = 1;
                sumComplianceNotOk += 1;
            }
        } else {
            compliance_check_not_ok = 0;
            if (checking) {
                complianceOk = 1;
                sumComplianceOk += 1;
            }
        }
    } else if (complianceNotOk == 1 && complianceOk == 0) {
        if (choose == "yes") {
            compliance_check_not_ok = 0;
            if (checking) {
                complianceNotOk = 0;
                complianceOk = 1;
                sumComplianceNotOk -= 1;
                sumComplianceOk += 1;
            }
        }
    } else if (complianceNotOk == 0 && complianceOk == 1) {
        if (choose == "no") {
            compliance_check_not_ok = 1;
            if (checking) {
                complianceNotOk = 1;
                complianceOk = 0;
                sumComplianceNotOk += 1;
                sumComplianceOk -= 1;
            }
        }
    }
}

}  // namespace tolmo
