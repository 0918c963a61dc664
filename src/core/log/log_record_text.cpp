#include "core/log/log_record_text.h"

#include <charconv>

#include "core/records/record_json.h"

namespace tolmo {

namespace {

// Where a placeholder stands in a serialised record: its quoted text, found through the key in
// front of it. Key and quotes are outside any string value (quotes inside one are escaped), so
// the first match is the field itself whatever the record's texts hold.
struct Splice {
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    std::string json;
};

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
    for (auto it = splices.rbegin(); it != splices.rend(); ++it)
        if (it->at != std::string::npos) text.replace(it->at, it->length, it->json);
    return text;
}

std::string joined(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        out += entries[i];
    }
    return out + "]";
}

records::LogUpdatedBy updatedBy(const records::LogCreatedBy& a) {
    return records::LogUpdatedBy{a.id, a.name, a.email};
}

bool isChoiceKind(const std::string& kind) {
    return kind == "only_choice" || kind == "multiple_choice";
}

}  // namespace

std::string headerRecordJson(const HeaderRecord& record) {
    records::LogHeader header;
    header.log_type = "header";
    header.id = record.run.logId;
    header.content = record.content;
    header.content.diagram = "removeDiagram";
    // An absent diagram text would leave no value at all: it stays an empty text.
    const std::string diagram = record.jsonDiagram.empty() ? std::string("\"\"") : record.jsonDiagram;
    const std::string text = writeJson(header);
    return spliced(text, {placeholder(text, ",\"diagram\":\"removeDiagram\"", "\"removeDiagram\"", diagram)});
}

std::string stepRecordJson(const StepRecord& record, const std::string& recordId) {
    records::LogSteps steps;
    steps.log_type = "step";
    steps.id = record.run.logId;
    records::LogStep& s = steps.logs_step;
    s.id = recordId;
    s.steps_id = record.stepsId;
    s.steps_type = record.kind;
    s.created_at = record.createdAt;
    s.created_by = record.author;
    s.updated_at = record.updatedAt;
    s.updated_by = updatedBy(record.author);
    if (record.kind == "begin" || record.kind == "end") return writeJson(steps);

    s.name = record.name;
    if (record.kind == "decision") {
        s.rule = record.rule;
        s.value_1 = record.value1;
        s.value_2 = record.value2;
        s.value_type = record.valueType;
        s.input_value_decision = record.inputValue;
        s.selected = record.selected;
    }
    if (record.kind == "instruction") s.pictograms = record.pictograms;
    if (isChoiceKind(record.kind)) {
        for (const std::string& id : record.choices)
            if (const auto v = choiceValue(id)) s.choices.push_back(*v);
    }
    s.input_value = record.notes;
    s.compliance_check_not_ok = record.complianceMark;
    s.content.json = "removeContent";
    s.evidences = "removeEvidences";
    s.helps = "removeHelp";

    const std::string text = writeJson(steps);
    const std::string contents = record.contentsJson.empty() ? std::string("[]") : record.contentsJson;
    return spliced(text,
                   {
                       placeholder(text, ",\"content\":{\"json\":\"removeContent\"", "\"removeContent\"", contents),
                       placeholder(text, ",\"evidences\":\"removeEvidences\"", "\"removeEvidences\"",
                                   joined(record.evidenceEntries)),
                       placeholder(text, ",\"helps\":\"removeHelp\"", "\"removeHelp\"", "[" + record.helpEntries + "]"),
                   });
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
