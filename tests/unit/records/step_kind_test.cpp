// A step's kind is read with its text: only the exact names are kinds, and whatever came is kept
// as it came, for the records that write it back.
#include <gtest/gtest.h>

#include <string>

#include "core/records/record_json.h"
#include "core/records/steps_records.h"

namespace tolmo {
namespace {

TEST(StepKind, ReadWithItsTextFromAStepAndADiagramNode) {
    struct Case {
        const char* member;  // the JSON of "steps_type" and of "type", or "" for none
        StepKind kind;
        const char* text;
    };
    const Case cases[] = {
        {R"("begin")", StepKind::Begin, "begin"},
        {R"("normal")", StepKind::Normal, "normal"},
        {R"("instruction")", StepKind::Instruction, "instruction"},
        {R"("decision")", StepKind::Decision, "decision"},
        {R"("only_choice")", StepKind::OnlyChoice, "only_choice"},
        {R"("multiple_choice")", StepKind::MultipleChoice, "multiple_choice"},
        {R"("epi")", StepKind::Epi, "epi"},
        {R"("tool")", StepKind::Tool, "tool"},
        {R"("end")", StepKind::End, "end"},
        // Not a kind, kept as it came.
        {R"("Begin")", StepKind::Unknown, "Begin"},
        {R"(" end")", StepKind::Unknown, " end"},
        {R"("choice")", StepKind::Unknown, "choice"},
        {R"("")", StepKind::Unknown, ""},
        // Not a text: the empty one.
        {"3", StepKind::Unknown, ""},
        {"null", StepKind::Unknown, ""},
        {"", StepKind::Unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const std::string member = *c.member ? std::string(",\"steps_type\":") + c.member : std::string();
        const auto step = readRecord<records::Steps>(R"({"id":"s")" + member + "}");
        EXPECT_EQ(step.steps_type.kind(), c.kind);
        EXPECT_EQ(step.steps_type.text(), c.text);
        EXPECT_EQ(recordToNode(step).at("steps_type"), c.text);

        const std::string type = *c.member ? std::string(",\"type\":") + c.member : std::string();
        const auto node = readRecord<records::StepsDiagram>(R"({"id":"s")" + type + "}");
        EXPECT_EQ(node.type.kind(), c.kind);
        EXPECT_EQ(node.type.text(), c.text);
    }
}

TEST(StepKind, EveryKindIsNamedByTheTextItIsReadFrom) {
    for (StepKind k : {StepKind::Begin, StepKind::Normal, StepKind::Instruction, StepKind::Decision,
                       StepKind::OnlyChoice, StepKind::MultipleChoice, StepKind::Epi, StepKind::Tool, StepKind::End})
        EXPECT_EQ(stepKindOf(stepKindName(k)), k) << stepKindName(k);
    EXPECT_EQ(stepKindName(StepKind::Unknown), "");
}

}  // namespace
}  // namespace tolmo
