/*
 * Translates between step kinds and their texts through one table, searched in either direction,
 * so both stay in agreement.
 */
#include "core/records/step_kind.h"

#include <array>

namespace tolmo {

namespace {

// Unknown has no row: stepKindOf returns it when no name matches, and stepKindName gives an empty
// view for it.
constexpr std::array<std::pair<StepKind, std::string_view>, 9> kNames{{
    {StepKind::Begin, "begin"},
    {StepKind::Normal, "normal"},
    {StepKind::Instruction, "instruction"},
    {StepKind::Decision, "decision"},
    {StepKind::OnlyChoice, "only_choice"},
    {StepKind::MultipleChoice, "multiple_choice"},
    {StepKind::Epi, "epi"},
    {StepKind::Tool, "tool"},
    {StepKind::End, "end"},
}};

}  // namespace

StepKind stepKindOf(std::string_view text) {
    for (const auto& [kind, name] : kNames)
        if (name == text) return kind;
    return StepKind::Unknown;
}

std::string_view stepKindName(StepKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return {};
}

}  // namespace tolmo
