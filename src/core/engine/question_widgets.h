#pragma once
// The question widgets of the step panels. Each finds the engine it answers to; the engine adds
// its own handlers to their buttons when it builds a panel, the handlers set up here stay.
#include <optional>
#include <string>

#include "core/records/step_kind.h"
#include "core/ui/widget.h"

namespace tolmo {

class DynamicContent;

// Look names the shell draws a yes/no or alternative button with (a node's media).
inline constexpr const char* kLookNormal = "btGeral";
inline constexpr const char* kLookSelected = "btGeral_o";

// Two yes/no buttons sharing the engine's highlight flag selectYesNo.
class YesNoButtons : public Widget {
public:
    YesNoButtons(Node& root, DynamicContent& engine);
    void Update() override;
    // The highlight of the button pressed: "yes" or "no".
    void btClick(const std::string& type);

    Node* btYes;
    Node* btNo;
    Node* btYes_t;
    Node* btNo_t;

protected:
    DynamicContent& engine_;
};

// Template "buttonDecisionContent": yes/no decisions and PPE or tool confirmations.
class ButtonDecisionContent : public YesNoButtons {
public:
    ButtonDecisionContent(Node& root, DynamicContent& engine) : YesNoButtons(root, engine) {}
    void Start() override;
};

// Template "labelCompliance": the anomaly question.
class LabelCompliance : public YesNoButtons {
public:
    LabelCompliance(Node& root, DynamicContent& engine);
    void Start() override;
    Node* title;
};

// Template "labelDecisionContent": a value decision. keypad's text is the input's content type
// ("integer", "decimal" or "standard"); dataInput holds the entered text.
class LabelDecisionContent : public Widget {
public:
    LabelDecisionContent(Node& root, DynamicContent& engine);
    void Start() override;
    // The entered value does not survive leaving the step.
    void Update() override;

    std::string stepId;
    Node* btValidate;
    Node* btValidate_t;
    Node* error;
    Node* error_t;
    Node* keypad;
    Node* dataInput;

private:
    DynamicContent& engine_;
    // The entry the shown mark was given for; the mark goes once the entry changes.
    std::optional<std::string> markedEntry_;
};

// Template "alternativeContent": one alternative of a choice step. The root's value is 1 while
// selected; btAlternative and the corner pieces show their "_o" looks then.
class AlternativeContent : public Widget {
public:
    AlternativeContent(Node& root, DynamicContent& engine);
    void Start() override;
    void Update() override;
    // Selects or deselects the alternative.
    void btClick();

    StepKind typeAlternative = StepKind::Unknown;
    std::string alternativeActive;  // selection key: step id + "-" + position
    std::string stepId;
    std::string alternativeId;
    bool active = false;
    Node* text;
    Node* information;
    Node* btAlternative;
    Node* supLeft;
    Node* supRight;
    Node* infLeft;
    Node* infRight;

private:
    void showLook();
    DynamicContent& engine_;
};

}  // namespace tolmo
