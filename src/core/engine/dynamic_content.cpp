#include "core/engine/dynamic_content.h"

#include <algorithm>
#include <charconv>

#include "core/engine/panel_begin_end.h"
#include "core/engine/process_templates.h"
#include "core/log/execution_log.h"
#include "core/platform/ports.h"
#include "core/records/server_records.h"
#include "core/runtime/guid.h"
#include "core/session/config.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// A fixed element of the screen; when the screen lacks it, a hidden spare is added to the root so
// that the engine never dereferences null.
Node* element(Screen& s, const std::string& name) {
    if (Node* n = s.find(name)) return n;
    Node& spare = s.root().add(name);
    spare.active = false;
    return &spare;
}

std::optional<std::int32_t> parseIndex(const std::string& text) {
    std::int32_t v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v, 10);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

}  // namespace

DynamicContent::DynamicContent(Ports& ports, Config& config, RevisionHandOff& revisions, Screen& screen,
                               ExecutionLog& log)
    : ports_(ports), revisions_(revisions), screen_(screen), config_(config), log_(log) {
    scrollSnap = element(screen, "Scroll-Snap");
    pages = element(screen, "pages");
    pagination = element(screen, "pagination");
    btNext = element(screen, "btNext");
    btBack = element(screen, "btBack");
    warning = element(screen, "warning");
    titleWarning_t = element(screen, "titleWarning_t");
    textWarning_t = element(screen, "textWarning_t");
    evidence = element(screen, "evidence");
    titleEvidence_t = element(screen, "titleEvidence_t");
    textEvidence_t = element(screen, "textEvidence_t");
    btEvidence = element(screen, "btEvidence");
    warningCompliance = element(screen, "warningCompliance");
    titleComplianceWarning_t = element(screen, "titleComplianceWarning_t");
    textComplianceWarning_t = element(screen, "textComplianceWarning_t");
    menuFocus = element(screen, "menuFocus");
    titleStepName = element(screen, "titleStepName");
    startProcess = element(screen, "startProcess");
    notes = element(screen, "notes");
    for (int i = 0; i < 6; ++i) canvasPaint[i] = element(screen, "canvasPaint" + std::to_string(i + 1));
    addInputField = element(screen, "addInputField");
    removeInputField = element(screen, "removeInputField");
    scrollHelp = element(screen, "scrollHelp");
    backMenu = element(screen, "backMenu");
    backHelp = element(screen, "backHelp");
    backNotes = element(screen, "backNotes");
    backExit = element(screen, "backExit");
    panels = element(screen, "panels");
    panelFullImage = element(screen, "panelFullImage");
    imageFull = element(screen, "imageFull");
    panelModal = element(screen, "panelModal");
    titleProblem = element(screen, "titleProblem");
    textProblem = element(screen, "textProblem");
    panelCapture = element(screen, "panelCapture");
    titleCapture_t = element(screen, "titleCapture_t");
    textCapture_t = element(screen, "textCapture_t");
    // Spacing of the page marks, in canvas units; known before either controller starts.
    toggleWidth = kPageMarkWidth * kCanvasWidth / 2048;
    // Widgets go with their nodes: audio players on a step change, help widgets with their panel.
    screen.onReap([this](Node& gone) { widgets_.dropUnder(gone); });
}

DynamicContent::~DynamicContent() = default;

Language DynamicContent::language() const {
    return languageOf(config_.language);
}

void DynamicContent::Start() {
    for (Node* c : canvasPaint) c->scale = 0;
    readRevision();
    rememberedScale_ = scrollSnap->scale;
    startTimeProcess = wallNow(ports().wallClock);
    startClock_ = screen_.now();
    logId = newGuid();
    createLog("start");
    histotyCompliance.push_back(0);
    countedCompliance_.push_back(0);
}

void DynamicContent::Update() {
    // Next gating.
    if (warningCompliance->active || evidence->active) {
        btNext->interactable = false;
    } else if (actualStep == "epiTool" || actualStep == "decision") {
        if (actualStep == "epiTool" ? clickedEpiTool : clickedDecision) {
            btNext->interactable = true;
            warning->active = false;
        }
    } else if (actualStep == "alternative") {
        const bool chosen = !selectableAlternatives.empty();
        btNext->interactable = chosen;
        warning->active = !chosen;
    } else {
        // On the end panel Next stays open only while its records wait to be stored.
        btNext->interactable = actualStep != "end" || !endRecords_.empty();
        warning->active = false;
    }
    if (storingEvidence_) btNext->interactable = false;
    // Menu highlight.
    menuFocus->active = actualStep != "begin" && actualStep != "end" && (evidenceMenu || helpMenu);
    // Step title.
    if (stepsName.empty() || (!btNext->interactable && !btBack->interactable))
        titleStepName->text = orEmpty(config_.processName);
    else
        titleStepName->text = stepsName.back();

    widgets_.update();
}

void DynamicContent::Add(std::int32_t index, const std::string& typePanel) {
    const auto count = static_cast<std::int32_t>(panelList_.size());
    if (index < 0 || index > count) return;

    auto mark = screen_.copyTemplate("pageMark");
    if (mark) {
        mark->value = pagination->value + toggleWidth * (count + 1);
        marks_.push_back(&pagination->add(std::move(mark)));
    }
    pagination->value -= toggleWidth / 2;

    std::string templ;
    if (typePanel == "begin") {
        actualStep = "begin";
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
    const std::size_t at =
        index < count ? pages->indexOf(*panelList_[static_cast<std::size_t>(index)]) : pages->children().size();
    Node& panel = pages->add(std::move(copy), at);
    panelList_.insert(panelList_.begin() + index, &panel);
    if (count > 0 && index <= static_cast<std::int32_t>(scrollSnap->value)) scrollSnap->value += 1;
    scrollSnap->maxValue = static_cast<double>(panelList_.size());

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
    if (auto i = parseIndex(addInputField->text)) Add(*i, "");
}

void DynamicContent::Remove(std::int32_t index) {
    const auto count = static_cast<std::int32_t>(panelList_.size());
    if (count == 0 || index < 0 || index >= count) return;
    if (!marks_.empty()) {
        screen_.destroy(*marks_.back());
        marks_.pop_back();
    }
    pagination->value += toggleWidth / 2;
    Node* panel = panelList_[static_cast<std::size_t>(index)];
    widgets_.dropPanel(panel->id());
    screen_.destroy(*panel);
    panelList_.erase(panelList_.begin() + index);
    if (index < static_cast<std::int32_t>(scrollSnap->value)) scrollSnap->value -= 1;
    scrollSnap->value = std::clamp(scrollSnap->value, 0.0, std::max(0.0, static_cast<double>(panelList_.size()) - 1));
    scrollSnap->maxValue = static_cast<double>(panelList_.size());
}

void DynamicContent::RemoveFromBack() {
    Remove(panelList_.empty() ? 0 : static_cast<std::int32_t>(panelList_.size()) - 1);
}

void DynamicContent::RemoveFromFront() {
    Remove(0);
}

void DynamicContent::RemoveAtIndex() {
    if (auto i = parseIndex(removeInputField->text)) Remove(*i);
}

void DynamicContent::showModal(const std::string& title, const std::string& text) {
    titleProblem->text = title;
    textProblem->text = text;
    panelModal->active = true;
    screen_.play(*panelModal, "intro");
}

}  // namespace tolmo
