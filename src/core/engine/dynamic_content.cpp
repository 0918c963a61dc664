/*
 * Keeps the row of panels of a running process: panels are added and removed by index, the page
 * marks and the scroll position move with them, and each Update decides whether Next can be
 * pressed. panelList_ is the live order of the panels, while content nodes and widgets are filed
 * under the panel's node id, so a panel has to come and go through Add and Remove. Selecting or
 * deselecting an alternative changes the list by which Update opens Next on such a step.
 */
#include "core/engine/dynamic_content.h"

#include <algorithm>
#include <charconv>

#include "core/engine/panel_begin_end.h"
#include "core/engine/process_templates.h"
#include "core/log/execution_log.h"
#include "core/records/server_records.h"
#include "core/runtime/guid.h"
#include "core/session/config.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// The whole text must be a number: an empty field or " 2" gives nothing. "-1" does parse and is
// turned away by the range tests of Add and Remove.
std::optional<std::int32_t> parseIndex(const std::string& text) {
    std::int32_t v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v, 10);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

}  // namespace

DynamicContent::DynamicContent(EnginePorts ports, Config& config, RevisionHandOff& revisions, Screen& screen,
                               ExecutionLog& log, const ProcessNodes& nodes)
    : ports_(ports), revisions_(revisions), screen_(screen), config_(config), log_(log), nodes_(nodes) {
    // Spacing of the page marks, in canvas units; known before either controller starts.
    run_.toggleWidth = kPageMarkWidth * kCanvasWidth / 2048;
    // Widgets go with their nodes: audio players on a step change, help widgets with their panel.
    screen.onReap([this](Node& gone) { widgets_.dropUnder(gone); });
}

DynamicContent::~DynamicContent() = default;

Language DynamicContent::language() const {
    return languageOf(config_.language);
}

void DynamicContent::Start() {
    for (Node* c : nodes_.canvasPaint) c->scale = 0;
    readRevision();
    rememberedScale_ = nodes_.scrollSnap->scale;
    run_.startTimeProcess = ports().wallClock.now();
    startClock_ = screen_.now();
    logId = newGuid();
    createLog("start");
    totals_.histotyCompliance.push_back(0);
    totals_.countedCompliance.push_back(0);
}

void DynamicContent::Update() {
    // Next gating.
    if (nodes_.warningCompliance->active || nodes_.evidence->active) {
        nodes_.btNext->interactable = false;
    } else if (run_.actualStep == "epiTool" || run_.actualStep == "decision") {
        // Until the click nothing is written here, so Next and the warning keep the state they had
        // before.
        if (run_.actualStep == "epiTool" ? run_.clickedEpiTool : run_.clickedDecision) {
            nodes_.btNext->interactable = true;
            nodes_.warning->active = false;
        }
    } else if (run_.actualStep == "alternative") {
        // Follows the list in every frame, so deselecting the last alternative closes Next again.
        const bool chosen = !run_.selectableAlternatives.empty();
        nodes_.btNext->interactable = chosen;
        nodes_.warning->active = !chosen;
    } else {
        // On the end panel Next stays open only while its records wait to be stored.
        nodes_.btNext->interactable = run_.actualStep != "end" || !endRecords_.empty();
        nodes_.warning->active = false;
    }
    // Placed after the branches so that it overrides whichever of them opened Next.
    if (storingEvidence_) nodes_.btNext->interactable = false;
    // Menu highlight.
    nodes_.menuFocus->active =
        run_.actualStep != "begin" && run_.actualStep != "end" && (run_.evidenceMenu || run_.helpMenu);
    // Step title.
    if (run_.stepsName.empty() || (!nodes_.btNext->interactable && !nodes_.btBack->interactable))
        nodes_.titleStepName->text = orEmpty(config_.processName);
    else
        nodes_.titleStepName->text = run_.stepsName.back();

    // Widgets run last, so a change they make to the run state reaches the gating above in the
    // next frame.
    widgets_.update();
}

void DynamicContent::Add(std::int32_t index, const std::string& typePanel) {
    const auto count = static_cast<std::int32_t>(panelList_.size());
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > count) return;

    auto mark = screen_.copyTemplate("pageMark");
    if (mark) {
        // count is the number of panels before this one. With a width of 10 and the row at 0, the
        // first mark gets 10 and the row then moves to -5.
        mark->value = nodes_.pagination->value + run_.toggleWidth * (count + 1);
        marks_.push_back(&nodes_.pagination->add(std::move(mark)));
    }
    nodes_.pagination->value -= run_.toggleWidth / 2;

    std::string templ;
    if (typePanel == "begin") {
        // Only the begin panel sets the current step here; the other types leave it as it is.
        run_.actualStep = "begin";
        templ = "panelBegin";
    } else if (typePanel == "geral") {
        templ = "panelGeral";
    } else if (typePanel == "end") {
        templ = "panelEnd";
    } else {
        return;
    }
    auto copy = screen_.copyTemplate(templ);
    if (!copy) return;
    // Panels being removed may still be children until the frame ends: place by the live list.
    const std::size_t at = index < count ? nodes_.pages->indexOf(*panelList_[static_cast<std::size_t>(index)])
                                         : nodes_.pages->children().size();
    Node& panel = nodes_.pages->add(std::move(copy), at);
    panelList_.insert(panelList_.begin() + index, &panel);
    // Keyed by node id rather than by index, so the entry stays right when panels before it come
    // or go.
    if (typePanel == "geral") panelContent_[panel.id()] = &part(panel, "ContentGeral");
    // A panel inserted at or before the shown one pushes that one along, and raising the value
    // keeps it in view: showing 2, an insertion at 1 gives 3. The first panel of an empty row is
    // left out, as it must stay at 0.
    if (count > 0 && index <= static_cast<std::int32_t>(nodes_.scrollSnap->value)) nodes_.scrollSnap->value += 1;
    nodes_.scrollSnap->maxValue = static_cast<double>(panelList_.size());

    // Filed under the panel's id, by which Remove drops the widget again.
    if (typePanel == "begin") widgets_.add(std::make_shared<PanelBegin>(panel, config_, *this), panel.id());
    if (typePanel == "end") widgets_.add(std::make_shared<PanelEnd>(panel, config_, *this), panel.id());
}

void DynamicContent::AddToBack(const std::string& typePanel) {
    Add(static_cast<std::int32_t>(panelList_.size()), typePanel);
}

void DynamicContent::AddToFront() {
    Add(0, "");
}

void DynamicContent::AddAtIndex() {
    if (auto i = parseIndex(nodes_.addInputField->text)) Add(*i, "");
}

void DynamicContent::Remove(std::int32_t index) {
    const auto count = static_cast<std::int32_t>(panelList_.size());
    if (count == 0 || index < 0 || index >= count) return;
    // The last mark goes whichever panel is removed, since marks stand for the number of panels
    // and not for a particular one.
    if (!marks_.empty()) {
        screen_.destroy(*marks_.back());
        marks_.pop_back();
    }
    nodes_.pagination->value += run_.toggleWidth / 2;
    Node* panel = panelList_[static_cast<std::size_t>(index)];
    // The widgets and the content entry go first, while the panel can still be asked for its id.
    widgets_.dropPanel(panel->id());
    panelContent_.erase(panel->id());
    screen_.destroy(*panel);
    panelList_.erase(panelList_.begin() + index);
    // Removing a panel before the shown one moves that one down: showing 3, a removal at 1 gives
    // 2. When the shown panel itself goes, the value stays and the next panel takes its place.
    if (index < static_cast<std::int32_t>(nodes_.scrollSnap->value)) nodes_.scrollSnap->value -= 1;
    // Needed when the shown panel was the last: of three panels, showing 2 and removing 2 leaves a
    // highest index of 1. The inner max keeps the upper limit at 0 for an empty row, as std::clamp
    // must not get an upper limit below the lower one.
    nodes_.scrollSnap->value =
        std::clamp(nodes_.scrollSnap->value, 0.0, std::max(0.0, static_cast<double>(panelList_.size()) - 1));
    nodes_.scrollSnap->maxValue = static_cast<double>(panelList_.size());
}

void DynamicContent::RemoveFromBack() {
    // On an empty row this passes 0, which Remove ignores.
    Remove(panelList_.empty() ? 0 : static_cast<std::int32_t>(panelList_.size()) - 1);
}

void DynamicContent::RemoveFromFront() {
    Remove(0);
}

void DynamicContent::RemoveAtIndex() {
    if (auto i = parseIndex(nodes_.removeInputField->text)) Remove(*i);
}

void DynamicContent::showModal(const std::string& title, const std::string& text) {
    nodes_.titleProblem->text = title;
    nodes_.textProblem->text = text;
    nodes_.panelModal->active = true;
    screen_.play(*nodes_.panelModal, "intro");
}

void DynamicContent::setBeginStep(const std::string& stepId) {
    run_.actualStepId = stepId;
    // Each call appends, so setting the same step twice records it twice.
    run_.stepsIds.push_back(stepId);
}

void DynamicContent::setMenuOpen(bool open) {
    run_.menuActivate = open;
}

void DynamicContent::selectAlternative(const std::string& alternativeId, const std::string& key) {
    // The id goes to the answers and the key to the list that gates Next; deselectAlternative
    // needs the same pair to undo both.
    answers_.alternativeChoice.push_back(alternativeId);
    run_.selectableAlternatives.push_back(key);
}

void DynamicContent::deselectAlternative(const std::string& alternativeId, const std::string& key) {
    // Takes out the first match only, so a value selected twice stays once; a value that is not in
    // the list is ignored.
    const auto removeFirst = [](std::vector<std::string>& list, const std::string& value) {
        const auto it = std::find(list.begin(), list.end(), value);
        if (it != list.end()) list.erase(it);
    };
    removeFirst(answers_.alternativeChoice, alternativeId);
    removeFirst(run_.selectableAlternatives, key);
}

}  // namespace tolmo
