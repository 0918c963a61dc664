// The record texts away from a run: placeholders that user texts cannot imitate, the choice ids,
// the labels, and the values that begin and end records leave out.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "core/log/log_entries.h"
#include "core/log/log_record_text.h"
#include "core/records/record_json.h"

namespace tolmo {
namespace {

// A baseline that the tests adjust by kind or field. Its contents are a JSON array, which the
// per-kind test relies on when it uses is_array() to tell written contents from blank ones.
StepRecord normalStep() {
    StepRecord r;
    r.run = {"log-1", 4, 5};
    r.kind = "normal";
    r.stepsId = "n1";
    r.name = "Pump";
    r.createdAt = "2026-01-01 00:00:00.000";
    r.updatedAt = "2026-01-01 00:00:01.000";
    r.author = {3, "Ana", "ana@x"};
    r.contentsJson = R"([{"id":"c1"}])";
    return r;
}

TEST(LogRecordText, WritesEveryMemberInFileOrderWithTextsEscaped) {
    StepRecord r;
    r.run = {"log-1", 4, 5};
    r.kind = "decision";
    r.stepsId = "s-1";
    r.name = "Check \"valve\"";
    r.rule = "between";
    r.value1 = "1";
    r.value2 = "9";
    r.valueType = "integer";
    r.inputValue = "yes";
    r.selected = 1;
    r.createdAt = "2024-05-06 07:08:09.123";
    r.updatedAt = "2024-05-06 07:08:10.000";
    r.author = {INT_MIN, "Caro usu\xC3\xA1rio", "a@b.c"};
    r.contentsJson = R"({"a":[1,2]})";
    r.notes = "line 1\nline 2\ttab\\";
    r.complianceMark = 2;
    // In the raw literals \" and \n are two characters, which is how the record has to hold them
    // after escaping. The two author lines are ordinary literals, since there \xC3\xA1 must turn
    // into bytes; inside a raw literal it would stay as typed.
    const std::string expected =
        R"({"log_type":"step","id":"log-1","logs_step":{"id":"0f8e2c1a-1b2c-4d5e-8f90-a1b2c3d4e5f6","steps_id":"s-1",)"
        R"("activity_id":"","name":"Check \"valve\"","steps_type":"decision","rule":"between","value_1":"1",)"
        R"("value_2":"9","value_type":"integer","input_value_decision":"yes","selected":1,)"
        R"("created_at":"2024-05-06 07:08:09.123",)"
        "\"created_by\":{\"id\":-2147483648,\"name\":\"Caro usu\xC3\xA1rio\",\"email\":\"a@b.c\"},"
        R"("updated_at":"2024-05-06 07:08:10.000",)"
        "\"updated_by\":{\"id\":-2147483648,\"name\":\"Caro usu\xC3\xA1rio\",\"email\":\"a@b.c\"},"
        R"("pictograms":[],"content":{"json":{"a":[1,2]}},"evidences":[],"choices":[],)"
        R"("input_value":"line 1\nline 2\ttab\\","compliance_check_not_ok":2,"helps":[]}})";
    // Compares the text itself and not parsed JSON, because parsed objects compare equal whatever
    // the order of their members.
    EXPECT_EQ(stepRecordJson(r, "0f8e2c1a-1b2c-4d5e-8f90-a1b2c3d4e5f6"), expected);

    r.kind = "instruction";
    r.pictograms = {4, 7};
    EXPECT_NE(stepRecordJson(r, "x").find(R"("pictograms":[4,7],)"), std::string::npos);
    r.kind = "only_choice";
    r.choices = {"2147483647", "0", "-3"};
    EXPECT_NE(stepRecordJson(r, "x").find(R"("choices":[2147483647,0,-3],)"), std::string::npos);
}

TEST(LogRecordText, TheSyncReadsTheEvidenceEntriesBackAndNoneFromABeginRecord) {
    StepRecord r = normalStep();
    r.evidenceEntries = {evidenceEntryJson("e1", "photo", "t", {1, "n", "m"})};
    const auto evidences = readRecord<records::LogSteps2>(stepRecordJson(r, "rec")).logs_step.evidences;
    ASSERT_EQ(evidences.size(), 1u);
    EXPECT_EQ(evidences[0], (records::Evidences{"e1", "photo", "t", {1, "n", "m"}, pendingEvidenceUrl("photo", "e1")}));

    // A begin record writes its evidences as an empty text: it reads with none.
    r.kind = "begin";
    // The entry is still in r, so the empty list is the effect of the kind alone.
    EXPECT_TRUE(readRecord<records::LogSteps2>(stepRecordJson(r, "rec")).logs_step.evidences.empty());
}

TEST(LogRecordText, PlaceholderTextsInUserValuesStayTexts) {
    StepRecord r = normalStep();
    // Texts that spell out the placeholders, and a name that imitates the serialised field.
    r.name = R"(Pump","helps":"removeHelp)";
    r.notes = "removeHelp removeEvidences \"removeContent\"";
    r.contentsJson = R"([{"note":"removeHelp","json":"removeEvidences"}])";
    // Help entries are one text without brackets, and evidence entries are one text per item; the
    // record adds the brackets and the comma, as the arrays expected below show.
    r.helpEntries = R"({"id":"h1"})";
    r.evidenceEntries = {R"({"id":"e1"})", R"({"id":"e2"})"};
    const auto j = nlohmann::json::parse(stepRecordJson(r, "rec-1"));
    const auto& s = j.at("logs_step");
    // If the name were pasted in unescaped, its first quote would end the value after Pump and the
    // rest would read as a second helps member.
    EXPECT_EQ(s.at("name"), R"(Pump","helps":"removeHelp)");
    EXPECT_EQ(s.at("input_value"), "removeHelp removeEvidences \"removeContent\"");
    EXPECT_EQ(s.at("content").at("json"), nlohmann::json::parse(r.contentsJson));
    EXPECT_EQ(s.at("helps"), nlohmann::json::parse(R"([{"id":"h1"}])"));
    EXPECT_EQ(s.at("evidences"), nlohmann::json::parse(R"([{"id":"e1"},{"id":"e2"}])"));
}

TEST(LogRecordText, KindsTakeOnlyTheirOwnFields) {
    // The kind-specific fields are filled together, whatever the kind, so a value missing from the
    // output was dropped because of the kind and not because it was unset.
    StepRecord r = normalStep();
    r.pictograms = {7};
    r.choices = {"12"};
    r.rule = "between";
    r.value1 = "1";
    r.value2 = "2";
    r.valueType = "integer";
    r.inputValue = "1";
    r.selected = 1;
    r.notes = "n";
    r.complianceMark = 1;
    r.helpEntries = R"({"id":"h"})";
    // The flags say which group of fields a kind keeps: decision covers rule, input value and
    // selected; stepData covers name, notes, compliance mark, helps and contents.
    struct Case {
        const char* kind;
        bool pictograms, choices, decision, stepData;
    };
    const Case cases[] = {
        {"normal", false, false, false, true},     {"instruction", true, false, false, true},
        {"only_choice", false, true, false, true}, {"multiple_choice", false, true, false, true},
        {"decision", false, false, true, true},    {"epi", false, false, false, true},
        {"tool", false, false, false, true},       {"begin", false, false, false, false},
        {"end", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        r.kind = c.kind;
        // Plain auto copies the object out of the parsed temporary; a reference would dangle once
        // this statement ends.
        const auto s = nlohmann::json::parse(stepRecordJson(r, "rec")).at("logs_step");
        EXPECT_EQ(s.at("steps_type"), c.kind);
        // size() is 1 for a JSON text, even an empty one, so expecting 0 also demands that the
        // member is not written as an empty text. at() throws on a missing key, so a dropped value
        // still has to leave its member in place.
        EXPECT_EQ(s.at("pictograms").size(), c.pictograms ? 1u : 0u);
        EXPECT_EQ(s.at("choices").size(), c.choices ? 1u : 0u);
        EXPECT_EQ(s.at("rule"), c.decision ? "between" : "");
        EXPECT_EQ(s.at("input_value_decision"), c.decision ? "1" : "");
        EXPECT_EQ(s.at("selected"), c.decision ? 1 : 0);
        EXPECT_EQ(s.at("name"), c.stepData ? "Pump" : "");
        EXPECT_EQ(s.at("input_value"), c.stepData ? "n" : "");
        EXPECT_EQ(s.at("compliance_check_not_ok"), c.stepData ? 1 : 0);
        EXPECT_EQ(s.at("helps").is_array(), c.stepData);
        EXPECT_EQ(s.at("content").at("json").is_array(), c.stepData);
    }
}

TEST(LogRecordText, ChoiceIdsAsThirtyTwoBitIntegers) {
    struct Case {
        const char* id;
        std::optional<std::int32_t> value;
    };
    // The bounds are the two ends of the 32-bit range and one step past them; 32768 and -32769
    // would fail if ids were cut to 16 bits. Blanks around a number and one plus sign are
    // accepted, but the whole text must be used up: 12a and 1.0 start with digits and still give
    // no value. The lowest int is spelled as a subtraction because 2147483648 does not fit in an
    // int, and the minus applies only afterwards.
    const Case cases[] = {
        {"302", 302},
        {" 7 ", 7},
        {"+5", 5},
        {"32768", 32768},
        {"-32769", -32769},
        {"40000", 40000},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"abc", {}},
        {"", {}},
        {"+-5", {}},
        {"1.0", {}},
        {"12a", {}},
        {"c-7", {}},
        {"0x10", {}},
        {"+", {}},
        {" ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(choiceValue(c.id), c.value) << "'" << c.id << "'";

    // An id with no such value is left out of the record; the others keep their order.
    StepRecord r = normalStep();
    r.kind = "multiple_choice";
    r.choices = {"402", "x", "401", "70000"};
    EXPECT_EQ(nlohmann::json::parse(stepRecordJson(r, "rec")).at("logs_step").at("choices"),
              nlohmann::json::parse("[402,401,70000]"));
}

TEST(LogRecordText, LabelsAndDiagnosticPrefixesByRecordType) {
    // Types may share a label: only_choice and multiple_choice both give Choices. The types status
    // and the empty text give two empty texts, which EXPECT_STREQ tells apart from null pointers.
    const std::pair<const char*, RecordLabel> cases[] = {
        {"start", {"Header", "Header: "}},
        {"begin", {"Begin", "Step - Begin: "}},
        {"instruction", {"Instruction", "Step - Instruction: "}},
        {"normal", {"Normal", "Step - Normal: "}},
        {"only_choice", {"Choices", "Step - Choice: "}},
        {"multiple_choice", {"Choices", "Step - Choice: "}},
        {"decision", {"Decision", "Step - Decision: "}},
        {"epi", {"Epi/Tool", "Step - EPI/Tool: "}},
        {"tool", {"Epi/Tool", "Step - EPI/Tool: "}},
        {"end", {"End", "Step - End: "}},
        {"finish", {"Finish", "Finish: "}},
        {"status", {"", ""}},
        {"", {"", ""}},
    };
    for (const auto& [type, label] : cases) {
        // Both sides are char pointers, so EXPECT_EQ would compare addresses instead of
        // characters.
        EXPECT_STREQ(recordLabel(type).label, label.label) << type;
        EXPECT_STREQ(recordLabel(type).diagnosticPrefix, label.diagnosticPrefix) << type;
    }
}

TEST(LogRecordText, HeaderWithoutADiagramIsStillJson) {
    HeaderRecord h;
    // Only the log id is set. An empty diagram has to be written as a pair of quotes, because
    // nothing at all after the colon would not be JSON.
    h.run.logId = "log-1";
    const std::string text = headerRecordJson(h);
    EXPECT_NE(text.find(R"("diagram":"")"), std::string::npos) << text;
    EXPECT_TRUE(nlohmann::json::accept(text));
}

TEST(LogEntries, HelpEntryHoldsTheHelpsArrayItself) {
    // The step's name gets the suffix " - HELP" inside its escaped text, the one author fills both
    // created_by and updated_by, and the helps text goes in as an array rather than as a quoted
    // string.
    const std::string entry = helpEntryJson("h-1", "n1", "Say \"hi\"", "normal", "t0", "t1", {3, "Ana", "a@x"},
                                            R"([{"id":"h1","type":"T"}])");
    EXPECT_EQ(entry,
              R"({"id":"h-1","steps_id":"n1","name":"Say \"hi\" - HELP","steps_type":"normal","created_at":"t0",)"
              R"("created_by":{"id":3,"name":"Ana","email":"a@x"},"updated_at":"t1",)"
              R"("updated_by":{"id":3,"name":"Ana","email":"a@x"},"helps":{"json":[{"id":"h1","type":"T"}]}})");
    // A step without helps gives an empty array, never an empty value.
    EXPECT_NE(helpEntryJson("h", "s", "n", "normal", "", "", {}, "").find(R"("helps":{"json":[]})"), std::string::npos);
}

}  // namespace
}  // namespace tolmo
