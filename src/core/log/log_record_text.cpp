#include "core/log/log_record_text.h"

#include <charconv>

#include "core/records/record_json.h"

namespace tolmo {

namespace {

// Where a placeholder stands in a serialised record: its quoted text, found through the key in
// front of it. Key and quotes are outside any string value (quotes inside one are escaped), so
// the first match is the field itself whatever the record's texts hold.
struct Splice {
    // npos marks a placeholder that was not found; spliced passes over it.
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    std::string json;
};

// keyed must end with quoted, as the position is counted back from its end. For the diagram, keyed
// has 26 characters and quoted 15, so a match at 40 puts the splice at 51 and leaves the key in
// place.
Splice placeholder(const std::string& text, const std::string& keyed, const std::string& quoted, std::string json) {
    Splice s;
    const std::size_t key = text.find(keyed);
    if (key == std::string::npos) return s;
    s.at = key + keyed.size() - quoted.size();
    s.length = quoted.size();
    s.json = std::move(json);
    return s;
}

// Puts every found splice in place, the last first, so that earlier positions stay valid and the
// JSON put in is never searched again.
std::string spliced(std::string text, std::vector<Splice> splices) {
    // The list must be in the order the fields have in the text. A replacement shifts whatever
    // follows it, so working backwards keeps the positions still to be used correct.
    for (auto it = splices.rbegin(); it != splices.rend(); ++it)
        if (it->at != std::string::npos) text.replace(it->at, it->length, it->json);
    return text;
}

// Entries are joined as they are, without escaping, so each must be a JSON value already. No
// entries give [].
std::string joined(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        out += entries[i];
    }
    return out + "]";
}

// Which step records carry a member: every one, those of a step (all but begin and end), or
// those of one kind. The others write the member's empty value.
enum class Carried { Always, StepData, Decision, Instruction, Choices };

bool carries(Carried by, StepKind kind) {
    switch (by) {
        case Carried::Always:
            return true;
        case Carried::StepData:
            return kind != StepKind::Begin && kind != StepKind::End;
        case Carried::Decision:
            return kind == StepKind::Decision;
        case Carried::Instruction:
            return kind == StepKind::Instruction;
        case Carried::Choices:
            return isChoice(kind);
    }
    return false;
}

// A step record and the id it is written with.
struct StepText {
    const StepRecord& r;
    const std::string& recordId;
};

std::string text(const std::string& value) {
    return dumpCompact(Json(value));
}

std::string number(std::int32_t value) {
    return dumpCompact(Json(value));
}

// The choices, as 32-bit integers; an id with no such value is left out.
std::string choiceNumbers(const std::vector<std::string>& ids) {
    std::vector<std::int32_t> values;
    for (const std::string& id : ids)
        if (const auto v = choiceValue(id)) values.push_back(*v);
    return dumpCompact(record_json::write(values));
}

// The members of "logs_step", in file order: each member's JSON text from the engine's values,
// and its text in a record that does not carry it. Texts that hold JSON of their own (the
// contents, the evidence and help entries) go in as they are.
struct StepMember {
    std::string_view key;
    Carried by;
    std::string (*value)(const StepText&);
    std::string_view empty;
};

constexpr StepMember kStepMembers[] = {
    {"id", Carried::Always, [](const StepText& s) { return text(s.recordId); }, {}},
    {"steps_id", Carried::Always, [](const StepText& s) { return text(s.r.stepsId); }, {}},
    {"activity_id", Carried::Always, [](const StepText&) { return text({}); }, {}},
    {"name", Carried::StepData, [](const StepText& s) { return text(s.r.name); }, R"("")"},
    {"steps_type", Carried::Always, [](const StepText& s) { return text(s.r.kind.text()); }, {}},
    {"rule", Carried::Decision, [](const StepText& s) { return text(s.r.rule); }, R"("")"},
    {"value_1", Carried::Decision, [](const StepText& s) { return text(s.r.value1); }, R"("")"},
    {"value_2", Carried::Decision, [](const StepText& s) { return text(s.r.value2); }, R"("")"},
    {"value_type", Carried::Decision, [](const StepText& s) { return text(s.r.valueType); }, R"("")"},
    {"input_value_decision", Carried::Decision, [](const StepText& s) { return text(s.r.inputValue); }, R"("")"},
    {"selected", Carried::Decision, [](const StepText& s) { return number(s.r.selected); }, "0"},
    {"created_at", Carried::Always, [](const StepText& s) { return text(s.r.createdAt); }, {}},
    {"created_by", Carried::Always, [](const StepText& s) { return writeJson(s.r.author); }, {}},
    {"updated_at", Carried::Always, [](const StepText& s) { return text(s.r.updatedAt); }, {}},
    {"updated_by", Carried::Always, [](const StepText& s) { return writeJson(s.r.author); }, {}},
    {"pictograms", Carried::Instruction,
     [](const StepText& s) { return dumpCompact(record_json::write(s.r.pictograms)); }, "[]"},
    {"content", Carried::StepData,
     [](const StepText& s) { return R"({"json":)" + (s.r.contentsJson.empty() ? "[]" : s.r.contentsJson) + "}"; },
     R"({"json":""})"},
    {"evidences", Carried::StepData, [](const StepText& s) { return joined(s.r.evidenceEntries); }, R"("")"},
    {"choices", Carried::Choices, [](const StepText& s) { return choiceNumbers(s.r.choices); }, "[]"},
    {"input_value", Carried::StepData, [](const StepText& s) { return text(s.r.notes); }, R"("")"},
    {"compliance_check_not_ok", Carried::StepData, [](const StepText& s) { return number(s.r.complianceMark); }, "0"},
    {"helps", Carried::StepData, [](const StepText& s) { return "[" + s.r.helpEntries + "]"; }, R"("")"},
};

}  // namespace

std::string headerRecordJson(const HeaderRecord& record) {
    records::LogHeader header;
    header.log_type = "header";
    header.id = record.run.logId;
    header.content = record.content;
    // Replaces whatever diagram the caller's content held; the text comes from jsonDiagram
    // instead.
    header.content.diagram = "removeDiagram";
    // An absent diagram text would leave no value at all: it stays an empty text.
    const std::string diagram = record.jsonDiagram.empty() ? std::string("\"\"") : record.jsonDiagram;
    const std::string text = writeJson(header);
    return spliced(text, {placeholder(text, ",\"diagram\":\"removeDiagram\"", "\"removeDiagram\"", diagram)});
}

std::string stepRecordJson(const StepRecord& record, const std::string& recordId) {
    const StepText step{record, recordId};
    std::string out = R"({"log_type":"step","id":)" + text(record.run.logId) + R"(,"logs_step":{)";
    for (const StepMember& m : kStepMembers) {
        if (&m != kStepMembers) out += ',';
        out += '"';
        out += m.key;
        out += "\":";
        if (carries(m.by, record.kind.kind()))
            out += m.value(step);
        else
            out += m.empty;
    }
    return out + "}}";
}

std::string statusRecordJson(const StatusRecord& record) {
    records::Status status;
    status.log_type = "status";
    status.id = record.run.logId;
    status.content = "finished";
    status.paused_time = 0;
    status.execution_time = record.executionTime;
    status.compliance_check_ok = record.complianceOk;
    status.compliance_check_nok = record.complianceNotOk;
    return writeJson(status);
}

RecordLabel recordLabel(const std::string& type) {
    struct Row {
        const char* type;
        RecordLabel label;
    };
    // Both choice kinds share a label, and so do "epi" and "tool"; the exact kind remains in the
    // record as steps_type.
    static constexpr Row rows[] = {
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
    };
    for (const Row& r : rows)
        if (type == r.type) return r.label;
    // Empty strings rather than null, so a caller can test the first character of the label.
    return {"", ""};
}

std::optional<std::int32_t> choiceValue(const std::string& id) {
    std::size_t b = 0;
    std::size_t e = id.size();
    while (b < e && id[b] == ' ') ++b;
    while (e > b && id[e - 1] == ' ') --e;
    if (b + 1 < e && id[b] == '+' && id[b + 1] != '-') ++b;
    std::int32_t v = 0;
    const char* first = id.data() + b;
    const char* last = id.data() + e;
    const auto r = std::from_chars(first, last, v, 10);
    if (first == last || r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return v;
}

}  // namespace tolmo
