/*
 * Connects the answer widgets of a step with the engine and keeps their looks in line with its run
 * state. Constructors find the parts and Start writes texts or sizes. Update compares a widget
 * with the engine's state and drops what no longer holds: a highlight, an entry, an error mark or
 * a selection.
 */
#include "core/engine/question_widgets.h"

#include "core/engine/dynamic_content.h"
#include "core/texts/process_texts.h"

namespace tolmo {

YesNoButtons::YesNoButtons(Node& root, DynamicContent& engine)
    : Widget(root),
      btYes(&part(root, "btYes")),
      btNo(&part(root, "btNo")),
      btYes_t(&part(*btYes, "btYes_t")),
      btNo_t(&part(*btNo, "btNo_t")),
      engine_(engine) {
    btYes->media = kLookNormal;
    btNo->media = kLookNormal;
    btYes->onClickTemplate(guarded([this] { btClick("yes"); }));
    btNo->onClickTemplate(guarded([this] { btClick("no"); }));
}

void YesNoButtons::Update() {
    // While selectYesNo is unset, every update puts both looks back to normal. A highlight
    // therefore lasts only as long as the engine keeps the flag, which is why btClick reports the
    // press to it.
    if (engine_.runState().selectYesNo) return;
    btYes->media = kLookNormal;
    btNo->media = kLookNormal;
}

void YesNoButtons::btClick(const std::string& type) {
    engine_.markYesNoChosen();
    const bool yes = type == "yes";
    btYes->media = yes ? kLookSelected : kLookNormal;
    btNo->media = yes ? kLookNormal : kLookSelected;
}

void ButtonDecisionContent::Start() {
    const Language l = engine_.language();
    btYes_t->text = process_texts::kYes.in(l);
    btNo_t->text = process_texts::kNo.in(l);
}

LabelCompliance::LabelCompliance(Node& root, DynamicContent& engine)
    : YesNoButtons(root, engine), title(&part(root, "title")) {}

void LabelCompliance::Start() {
    const Language l = engine_.language();
    btYes_t->text = process_texts::kYes.in(l);
    btNo_t->text = process_texts::kNo.in(l);
    title->text = process_texts::kAnomalyQuestion.in(l);
}

// Member order in the class matters: btValidate, error and keypad are declared ahead of the parts
// looked up inside them.
LabelDecisionContent::LabelDecisionContent(Node& root, DynamicContent& engine)
    : Widget(root),
      btValidate(&part(root, "btValidate")),
      btValidate_t(&part(*btValidate, "btValidate_t")),
      error(&part(root, "error")),
      error_t(&part(*error, "error_t")),
      keypad(&part(root, "keypad")),
      dataInput(&part(*keypad, "dataInput")),
      engine_(engine) {}

void LabelDecisionContent::Start() {
    const Language l = engine_.language();
    btValidate_t->text = process_texts::kValidate.in(l);
    error_t->text = process_texts::kFieldEmpty.in(l);
}

void LabelDecisionContent::Update() {
    if (engine_.runState().actualStepId != stepId) dataInput->text.clear();
    // A mark about the entry is stale once the entry changes; Validate checks the new one.
    if (!error->active) {
        markedEntry_.reset();
    } else if (!markedEntry_) {
        // The first update that sees the mark keeps the entry it stands for. With "12a" marked,
        // changing it to "12" hides the mark. An empty entry is kept as "", which the optional
        // tells apart from no mark.
        markedEntry_ = dataInput->text;
    } else if (*markedEntry_ != dataInput->text) {
        error->active = false;
        markedEntry_.reset();
    }
}

AlternativeContent::AlternativeContent(Node& root, DynamicContent& engine)
    : Widget(root),
      text(&part(root, "text")),
      information(&part(root, "information")),
      btAlternative(&part(root, "btAlternative")),
      supLeft(&part(*btAlternative, "supLeft")),
      supRight(&part(*btAlternative, "supRight")),
      infLeft(&part(*btAlternative, "infLeft")),
      infRight(&part(*btAlternative, "infRight")),
      engine_(engine) {
    showLook();
    btAlternative->onClickTemplate(guarded([this] { btClick(); }));
}

void AlternativeContent::Start() {
    btAlternative->width = kCanvasWidth * 1300 / 1440;
    btAlternative->scale = 0.96;
}

// Flips active first, as both the choice of engine call and showLook depend on it.
void AlternativeContent::btClick() {
    active = !active;
    if (active)
        engine_.selectAlternative(alternativeId, alternativeActive);
    else
        engine_.deselectAlternative(alternativeId, alternativeActive);
    showLook();
}

void AlternativeContent::Update() {
    if (!active) return;
    if (engine_.runState().actualStepId != stepId) {
        // active is true here, so this click deselects. The return matters: a second btClick below
        // could select the alternative again.
        btClick();
        return;
    }
    if (typeAlternative != StepKind::OnlyChoice) return;
    const auto& keys = engine_.runState().selectableAlternatives;
    // A single choice keeps just the last key: when the list ends in "7-1", the widget with "7-0"
    // switches itself off. empty is tested first because back needs an element.
    if (keys.empty() || keys.back() != alternativeActive) btClick();
}

void AlternativeContent::showLook() {
    const std::string suffix = active ? "_o" : "";
    root.value = active ? 1 : 0;
    btAlternative->media = "btBack" + suffix;
    supLeft->media = "btSupLeft" + suffix;
    supRight->media = "btSupRight" + suffix;
    infLeft->media = "btInfLeft" + suffix;
    infRight->media = "btInfRight" + suffix;
}

}  // namespace tolmo
