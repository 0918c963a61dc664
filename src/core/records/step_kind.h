#pragma once
// The kinds of step a revision names: a step's "steps_type" and a diagram node's "type". The text
// is read into its kind once, where the records are read; the engine and the catalogue test kinds.
#include <string>
#include <string_view>
#include <utility>

namespace tolmo {

enum class StepKind { Unknown, Begin, Normal, Instruction, Decision, OnlyChoice, MultipleChoice, Epi, Tool, End };

// The kind a text names, by exact match ("begin", "only_choice", ...); any other text is Unknown.
StepKind stepKindOf(std::string_view text);
// The text that names a kind; empty for Unknown.
std::string_view stepKindName(StepKind kind);

// A PPE or a tool step: one confirmation page per item.
constexpr bool isEpiTool(StepKind k) {
    return k == StepKind::Epi || k == StepKind::Tool;
}
constexpr bool isChoice(StepKind k) {
    return k == StepKind::OnlyChoice || k == StepKind::MultipleChoice;
}

// A step kind as the platform sent it: the text unchanged (it is written back and logged as it
// came) and the kind it names, read together so that they never disagree.
class StepType {
public:
    StepType() = default;
    StepType(std::string text) : text_(std::move(text)), kind_(stepKindOf(text_)) {}  // NOLINT: a text reads as one
    StepType(const char* text) : StepType(std::string(text)) {}                       // NOLINT: a text reads as one

    const std::string& text() const { return text_; }
    StepKind kind() const { return kind_; }

    bool operator==(const StepType& other) const { return text_ == other.text_; }
    friend bool operator==(const StepType& type, const std::string& text) { return type.text_ == text; }
    friend bool operator==(const StepType& type, const char* text) { return type.text_ == text; }

private:
    std::string text_;
    StepKind kind_ = StepKind::Unknown;
};

}  // namespace tolmo
