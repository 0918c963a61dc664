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

// Kinds whose step leads on to its diagram node's first target.
bool isForwardKind(StepKind k) {
    return k == StepKind::Begin || k == StepKind::Normal || k == StepKind::Instruction || isChoice(k);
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
    if (!step || step->steps_type.kind() == StepKind::Unknown) return false;
    return !(isEpiTool(step->steps_type.kind()) && step->contents.empty());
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
    const records::StepsDiagram* node = nodeById(run_.actualStepId);
    if (!node) {
        // No diagram node for the current step: the run cannot go on from here. Counting the page
        // anyway would put every later panel's key and the compliance history out of step.
        showInconsistent();
        return;
    }
    std::string next;
    bool nextItem = false;
    {
        const StepKind type = node->type.kind();
        const records::Steps* step = isEpiTool(type) ? stepById(run_.actualStepId) : nullptr;
        if (step && run_.indexContentEpiTool >= 0 &&
            static_cast<std::size_t>(run_.indexContentEpiTool) + 1 < step->contents.size()) {
            nextItem = true;
        } else if (isForwardKind(type) || (isEpiTool(type) && step)) {
            next = node->targets.empty() ? std::string() : node->targets[0].id;
        } else if (type == StepKind::Decision) {
            next = run_.nextStepIdDecision;
        }
        const bool known = type != StepKind::Unknown;
        if (!known || (isEpiTool(type) && !step) || (!nextItem && type != StepKind::End && !canMount(next))) {
            showInconsistent();
            return;
        }
    }

    // The record of the step being left is stored before anything moves: when it cannot be, the
    // technician stays on the step with all its answers, and the next press writes it.
    const StepKind type = node->type.kind();
    if (isForwardKind(type) || isEpiTool(type) || type == StepKind::Decision) {
        if (!createLog(node->type.text())) return;
    }

    run_.page += 1;
    if (config_.processRevisionsComplianceCheck == 1) {
        totals_.histotyCompliance.push_back(answers_.compliance_check_not_ok);
        const int counted = answers_.complianceOk == 1 ? 1 : answers_.complianceNotOk == 1 ? 2 : 0;
        totals_.countedCompliance.push_back(static_cast<std::int8_t>(counted));
    }
    run_.changeScroll = true;
    for (Node* audio : screen_.findByTag("Audio")) screen_.destroy(*audio);

    if (isForwardKind(type)) {
        MountNextPanel(next);
    } else if (isEpiTool(type)) {
        if (nextItem) {
            run_.indexContentEpiTool += 1;
            MountNextPanel(run_.actualStepId + "?" + std::to_string(run_.indexContentEpiTool));
        } else {
            run_.indexContentEpiTool = 1000;
            MountNextPanel(next);
        }
    } else if (type == StepKind::Decision) {
        MountNextPanel(next);
        run_.nextStepIdDecision.clear();
    }
}

void DynamicContent::clearStepState() {
    answers_ = StepAnswers{};
    showStepEvidence();
}

void DynamicContent::resetForMount() {
    nodes_.btBack->interactable = true;
    nodes_.btNext->interactable = true;
    nodes_.warning->active = false;
    nodes_.evidence->active = false;
    nodes_.warningCompliance->active = false;
    run_.evidenceMenu = false;
    run_.helpMenu = false;
    run_.clickedEpiTool = false;
    run_.clickedDecision = false;
    run_.selectYesNo = false;
    run_.actualStep.clear();
    nodes_.notes->text.clear();
    clearStepState();
}

void DynamicContent::MountNextPanel(const std::string& nextStepId) {
    ++stepShown_;
    resetForMount();
    const bool itemRef = nextStepId.find('?') != std::string::npos;
    const std::string stepId = stepIdOf(nextStepId);
    const records::Steps* step = stepById(stepId);
    const StepKind type = step ? step->steps_type.kind() : StepKind::Unknown;
    if (itemRef) run_.stepTypeToHelp = step ? step->steps_type.text() : std::string();
    if (isEpiTool(type) && run_.indexContentEpiTool == 1000) run_.indexContentEpiTool = 0;

    if (type == StepKind::End) {
        AddToBack("end");
        run_.actualStep = "end";
        nodes_.startProcess->text = process_texts::kProcessFinished.in(language());
        run_.totalTimeProcess = screen_.now() - startClock_;
        run_.stepsIds.push_back(nextStepId);
        run_.actualStepId = nextStepId;
        nodes_.scrollSnap->value =
            std::min(nodes_.scrollSnap->value + 1, std::max(0.0, nodes_.scrollSnap->maxValue - 1));
        endRecords_ = {"end", "finish"};
        storePendingRecords();
        nodes_.btBack->interactable = false;
        return;
    }

    AddToBack("geral");
    if (panelList_.empty()) return;
    std::string key = std::to_string(run_.page) + stepId;
    if (isEpiTool(type)) key.append("?").append(std::to_string(run_.indexContentEpiTool));
    if (Node* box = container("ContentGeral")) box->name = key;
    MountContentPanel(stepId);
}

void DynamicContent::BtBack() {
    if (removalPending_ || storingEvidence_ || run_.stepsIds.size() < 2) return;

    ++stepShown_;
    run_.page -= 1;
    if (!run_.stepsName.empty()) run_.stepsName.pop_back();
    nodes_.scrollSnap->value = std::max(0.0, nodes_.scrollSnap->value - 1);

    nodes_.warning->active = false;
    nodes_.btNext->interactable = true;
    run_.actualStep.clear();
    run_.evidenceMenu = false;
    run_.helpMenu = false;
    nodes_.evidence->active = false;
    nodes_.warningCompliance->active = false;
    run_.indexContentEpiTool = 1000;

    run_.stepsIds.pop_back();
    run_.actualStepId = run_.stepsIds.back();

    nodes_.notes->text.clear();
    run_.selectYesNo = false;

    // The totals keep only answers of the steps still in the history: the answer counted on the
    // panel being left goes, and so does that of the step returned to, which is asked again. An
    // entry whose step counted nothing (the begin step, an unanswered one) takes nothing off.
    const bool checking = config_.processRevisionsComplianceCheck == 1;
    if (checking) {
        totals_.sumComplianceOk -= answers_.complianceOk;
        totals_.sumComplianceNotOk -= answers_.complianceNotOk;
    }
    if (checking && !totals_.histotyCompliance.empty()) {
        const int counted = totals_.countedCompliance.empty() ? 0 : totals_.countedCompliance.back();
        if (counted == 1) totals_.sumComplianceOk -= 1;
        if (counted == 2) totals_.sumComplianceNotOk -= 1;
        totals_.histotyCompliance.pop_back();
        if (!totals_.countedCompliance.empty()) totals_.countedCompliance.pop_back();
    }

    // What was captured on the panel left goes with it: no record will name it. A record of it
    // whose write failed will not be written again.
    abandonStepEvidence();
    withdrawUnsavedRecord();
    clearStepState();

    if (run_.stepsIds.size() == 1) nodes_.btBack->interactable = false;

    const records::Steps* step = stepById(run_.actualStepId);
    const StepKind type = step ? step->steps_type.kind() : StepKind::Unknown;
    run_.stepTypeToHelp = step ? step->steps_type.text() : std::string();
    bool complianceRule = false;
    if (type == StepKind::Decision) {
        run_.actualStep = "decision";
        // The answer of a decision left behind must not stand for this one: it would gate Next
        // open and send this step down the other decision's branch. Ask again.
        run_.clickedDecision = false;
        run_.nextStepIdDecision.clear();
        // The way on chosen after an entry the rule could not check is asked again with the entry.
        if (panelList_.size() >= 2) {
            std::vector<Node*> choice;
            panelList_[panelList_.size() - 2]->findByTag(kRuleChoiceTag, choice);
            for (Node* c : choice) c->active = false;
        }
        setWarning(step->rule == "not");
        nodes_.btNext->interactable = false;
        nodes_.warning->active = true;
        complianceRule = true;
    } else if (isEpiTool(type)) {
        run_.actualStep = "epiTool";
        // The confirmation given on the item page left must not stand for this item: Next would
        // open at once and log this item as confirmed without an answer. Ask again.
        run_.clickedEpiTool = false;
        run_.indexContentEpiTool = itemReturnedTo(run_.stepsIds, step->contents.size());
        setWarning(true);
        nodes_.btNext->interactable = false;
        nodes_.warning->active = true;
    } else if (isChoice(type)) {
        run_.selectableAlternatives.clear();
        run_.actualStep = "alternative";
        setWarning(true);
        nodes_.btNext->interactable = false;
        nodes_.warning->active = true;
        complianceRule = true;
    } else if (type == StepKind::Begin) {
        nodes_.btNext->interactable = true;
        nodes_.btBack->interactable = false;
        nodes_.warning->active = false;
        run_.actualStep = "begin";
    } else if (type == StepKind::Normal || type == StepKind::Instruction) {
        nodes_.btNext->interactable = true;
        complianceRule = true;
    }
    if (complianceRule && checking) {
        // The anomaly question must be answered again.
        setComplianceTexts(type != StepKind::Normal && type != StepKind::Decision);
        nodes_.btNext->interactable = false;
        nodes_.warningCompliance->active = true;
    }

    if (step && type != StepKind::Begin) {
        setUpEvidence(*step);
        if (!step->helps.empty()) run_.helpMenu = true;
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
