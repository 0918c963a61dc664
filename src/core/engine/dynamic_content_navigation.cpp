// Next, Back and the mounting of the next panel.
#include <algorithm>

#include "core/engine/decision_rule.h"
#include "core/engine/dynamic_content.h"
#include "core/engine/step_graph.h"
#include "core/session/config.h"
#include "core/texts/process_texts.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

bool isForwardKind(const std::string& t) {
    return t == "begin" || t == "normal" || t == "instruction" || t == "only_choice" || t == "multiple_choice";
}

bool isEpiTool(const std::string& t) {
    return t == "epi" || t == "tool";
}

bool isChoice(const std::string& t) {
    return t == "only_choice" || t == "multiple_choice";
}

std::string stepIdOf(const std::string& ref) {
    return ref.substr(0, ref.find('?'));
}

// The item page of a PPE or tool step that the last entry of the history shows. The pages of the
// current visit are the last entries; a visit of the same step right before it (a step leading to
// itself) was left after its last item, so it adds whole visits in front of them.
std::int32_t itemReturnedTo(const std::vector<std::string>& history, std::size_t items) {
    if (history.empty() || items == 0) return 0;
    const auto run =
        std::find_if(history.rbegin(), history.rend(), [&](const std::string& id) { return id != history.back(); }) -
        history.rbegin();
    return static_cast<std::int32_t>((static_cast<std::size_t>(run) - 1) % items);
}

}  // namespace

bool DynamicContent::canMount(const std::string& ref) {
    const records::Steps* step = stepById(stepIdOf(ref));
    if (!step || !isKnownStepKind(step->steps_type)) return false;
    return !(isEpiTool(step->steps_type) && step->contents.empty());
}

void DynamicContent::showInconsistent() {
    const Language l = language();
    showModal(process_texts::kInconsistentTitle.in(l), process_texts::kInconsistentText.in(l));
}

void DynamicContent::BtNext() {
    // The left panel of a Back is still the last one until its removal has run; a capture being
    // stored belongs to the step shown.
    if (removalPending_ || storingEvidence_) return;
    // Records that could not be stored before go first; until they are, the run stays here. On
    // the end panel, storing them is all that Next does.
    const bool endPending = !endRecords_.empty();
    if (!storePendingRecords() || endPending) return;

    // Where Next leads is settled first: a revision that cannot go on keeps the run here untouched.
    const records::StepsDiagram* node = nodeById(actualStepId);
    if (!node) {
        // No diagram node for the current step: the run cannot go on from here. Counting the page
        // anyway would put every later panel's key and the compliance history out of step.
        showInconsistent();
        return;
    }
    std::string next;
    bool nextItem = false;
    {
        const std::string& type = node->type;
        const records::Steps* step = isEpiTool(type) ? stepById(actualStepId) : nullptr;
        if (step && indexContentEpiTool >= 0 &&
            static_cast<std::size_t>(indexContentEpiTool) + 1 < step->contents.size()) {
            nextItem = true;
        } else if (isForwardKind(type) || (isEpiTool(type) && step)) {
            next = node->targets.empty() ? std::string() : node->targets[0].id;
        } else if (type == "decision") {
            next = nextStepIdDecision;
        }
        const bool known = isForwardKind(type) || isEpiTool(type) || type == "decision" || type == "end";
        if (!known || (isEpiTool(type) && !step) || (!nextItem && type != "end" && !canMount(next))) {
            showInconsistent();
            return;
        }
    }

    // The record of the step being left is stored before anything moves: when it cannot be, the
    // technician stays on the step with all its answers, and the next press writes it.
    const std::string type = node->type;
    if (isForwardKind(type) || isEpiTool(type) || type == "decision") {
        if (!createLog(type)) return;
    }

    page += 1;
    if (config_.processRevisionsComplianceCheck == 1) {
        histotyCompliance.push_back(compliance_check_not_ok);
        countedCompliance_.push_back(static_cast<std::int8_t>(complianceOk == 1 ? 1 : complianceNotOk == 1 ? 2 : 0));
    }
    changeScroll = true;
    for (Node* audio : screen_.findByTag("Audio")) screen_.destroy(*audio);

    if (isForwardKind(type)) {
        MountNextPanel(next);
    } else if (isEpiTool(type)) {
        if (nextItem) {
            indexContentEpiTool += 1;
            MountNextPanel(actualStepId + "?" + std::to_string(indexContentEpiTool));
        } else {
            indexContentEpiTool = 1000;
            MountNextPanel(next);
        }
    } else if (type == "decision") {
        MountNextPanel(next);
        nextStepIdDecision.clear();
    }
}

void DynamicContent::clearStepState() {
    compliance_check_not_ok = 0;
    complianceNotOk = 0;
    complianceOk = 0;
    alternativeChoice.clear();
    ruleDecision.clear();
    value1Decision.clear();
    value2Decision.clear();
    valueTypeDecision.clear();
    dataInputDecision.clear();
    logHelp.clear();
    selectedDeciosion = 0;
    help = 0;
    evidenceLogs.clear();
    evidenceFiles_.clear();
}

void DynamicContent::resetForMount() {
    btBack->interactable = true;
    btNext->interactable = true;
    warning->active = false;
    evidence->active = false;
    warningCompliance->active = false;
    evidenceMenu = false;
    helpMenu = false;
    clickedEpiTool = false;
    clickedDecision = false;
    selectYesNo = false;
    actualStep.clear();
    notes->text.clear();
    clearStepState();
}

void DynamicContent::MountNextPanel(const std::string& nextStepId) {
    ++stepShown_;
    resetForMount();
    const bool itemRef = nextStepId.find('?') != std::string::npos;
    const std::string stepId = stepIdOf(nextStepId);
    const records::Steps* step = stepById(stepId);
    const std::string type = step ? step->steps_type : std::string();
    if (itemRef) stepTypeToHelp = type;
    if (isEpiTool(type) && indexContentEpiTool == 1000) indexContentEpiTool = 0;

    if (type == "end") {
        AddToBack("end");
        actualStep = "end";
        startProcess->text = process_texts::kProcessFinished.in(language());
        totalTimeProcess = screen_.now() - startClock_;
        stepsIds.push_back(nextStepId);
        actualStepId = nextStepId;
        scrollSnap->value = std::min(scrollSnap->value + 1, std::max(0.0, scrollSnap->maxValue - 1));
        endRecords_ = {"end", "finish"};
        storePendingRecords();
        btBack->interactable = false;
        return;
    }

    AddToBack("geral");
    if (panelList_.empty()) return;
    std::string key = std::to_string(page) + stepId;
    if (isEpiTool(type)) key.append("?").append(std::to_string(indexContentEpiTool));
    if (Node* box = panelList_.back()->find("ContentGeral")) box->name = key;
    MountContentPanel(stepId);
}

void DynamicContent::BtBack() {
    if (removalPending_ || storingEvidence_ || stepsIds.size() < 2) return;

    ++stepShown_;
    page -= 1;
    if (!stepsName.empty()) stepsName.pop_back();
    scrollSnap->value = std::max(0.0, scrollSnap->value - 1);

    warning->active = false;
    btNext->interactable = true;
    actualStep.clear();
    evidenceMenu = false;
    helpMenu = false;
    evidence->active = false;
    warningCompliance->active = false;
    indexContentEpiTool = 1000;

    stepsIds.pop_back();
    actualStepId = stepsIds.back();

    notes->text.clear();
    selectYesNo = false;

    // The totals keep only answers of the steps still in the history: the answer counted on the
    // panel being left goes, and so does that of the step returned to, which is asked again. An
    // entry whose step counted nothing (the begin step, an unanswered one) takes nothing off.
    const bool checking = config_.processRevisionsComplianceCheck == 1;
    if (checking) {
        sumComplianceOk -= complianceOk;
        sumComplianceNotOk -= complianceNotOk;
    }
    if (checking && !histotyCompliance.empty()) {
        const int counted = countedCompliance_.empty() ? 0 : countedCompliance_.back();
        if (counted == 1) sumComplianceOk -= 1;
        if (counted == 2) sumComplianceNotOk -= 1;
        histotyCompliance.pop_back();
        if (!countedCompliance_.empty()) countedCompliance_.pop_back();
    }

    // What was captured on the panel left goes with it: no record will name it. A record of it
    // whose write failed will not be written again.
    abandonStepEvidence();
    withdrawUnsavedRecord();
    clearStepState();

    if (stepsIds.size() == 1) btBack->interactable = false;

    const records::Steps* step = stepById(actualStepId);
    const std::string type = step ? step->steps_type : std::string();
    stepTypeToHelp = type;
    bool complianceRule = false;
    if (type == "decision") {
        actualStep = "decision";
        // The answer of a decision left behind must not stand for this one: it would gate Next
        // open and send this step down the other decision's branch. Ask again.
        clickedDecision = false;
        nextStepIdDecision.clear();
        // The way on chosen after an entry the rule could not check is asked again with the entry.
        if (panelList_.size() >= 2) {
            std::vector<Node*> choice;
            panelList_[panelList_.size() - 2]->findByTag(kRuleChoiceTag, choice);
            for (Node* c : choice) c->active = false;
        }
        setWarning(step->rule == "not");
        btNext->interactable = false;
        warning->active = true;
        complianceRule = true;
    } else if (isEpiTool(type)) {
        actualStep = "epiTool";
        // The confirmation given on the item page left must not stand for this item: Next would
        // open at once and log this item as confirmed without an answer. Ask again.
        clickedEpiTool = false;
        indexContentEpiTool = itemReturnedTo(stepsIds, step->contents.size());
        setWarning(true);
        btNext->interactable = false;
        warning->active = true;
    } else if (isChoice(type)) {
        selectableAlternatives.clear();
        actualStep = "alternative";
        setWarning(true);
        btNext->interactable = false;
        warning->active = true;
        complianceRule = true;
    } else if (type == "begin") {
        btNext->interactable = true;
        btBack->interactable = false;
        warning->active = false;
        actualStep = "begin";
    } else if (type == "normal" || type == "instruction") {
        btNext->interactable = true;
        complianceRule = true;
    }
    if (complianceRule && checking) {
        // The anomaly question must be answered again.
        setComplianceTexts(type != "normal" && type != "decision");
        btNext->interactable = false;
        warningCompliance->active = true;
    }

    if (step && type != "begin") {
        setUpEvidence(*step);
        if (!step->helps.empty()) helpMenu = true;
    }

    removalPending_ = true;
    screen_.start(RemovePanel());
}

Routine DynamicContent::RemovePanel() {
    co_await wait(Seconds{0.5});
    RemoveFromBack();
    removalPending_ = false;
}

}  // namespace tolmo
