/*
 * Builds the JSON texts of single evidence and help entries, which a step record later takes in as
 * they are. Both kinds fill a record struct and pass it to writeJson. A help entry also carries
 * JSON made elsewhere, so it is written with a placeholder that is then swapped for that JSON.
 */
#include "core/log/log_entries.h"

#include "core/records/record_json.h"

namespace tolmo {

namespace {

// One opened help, as it is serialised. The field list below sets the key order.
struct HelpEntry {
    std::string id;
    std::string steps_id;
    std::string name;
    std::string steps_type;
    std::string created_at;
    records::LogCreatedBy created_by;
    std::string updated_at;
    records::LogUpdatedBy updated_by;
    records::ContentStep helps;
};

}  // namespace

template <>
struct RecordFields<HelpEntry> {
    using R = HelpEntry;
    // helps has to stay last: helpEntryJson looks for its placeholder at the very end of the text.
    static constexpr auto list = std::tuple{field("id", &R::id),
                                            field("steps_id", &R::steps_id),
                                            field("name", &R::name),
                                            field("steps_type", &R::steps_type),
                                            field("created_at", &R::created_at),
                                            field("created_by", &R::created_by),
                                            field("updated_at", &R::updated_at),
                                            field("updated_by", &R::updated_by),
                                            field("helps", &R::helps)};
};

// Type "photo" and id "42" give "photo?42".
std::string pendingEvidenceUrl(const std::string& evidenceType, const std::string& evidenceId) {
    return evidenceType + "?" + evidenceId;
}

std::string evidenceEntryJson(const std::string& evidenceId, const std::string& evidenceType,
                              const std::string& createdAt, const records::LogCreatedBy& author) {
    records::Evidences entry;
    entry.id = evidenceId;
    entry.evidence_type = evidenceType;
    entry.created_at = createdAt;
    entry.created_by = author;
    entry.url = pendingEvidenceUrl(evidenceType, evidenceId);
    return writeJson(entry);
}

std::string helpEntryJson(const std::string& entryId, const std::string& stepsId, const std::string& stepName,
                          const std::string& stepsType, const std::string& createdAt, const std::string& updatedAt,
                          const records::LogCreatedBy& author, const std::string& helpsJson) {
    HelpEntry entry;
    entry.id = entryId;
    entry.steps_id = stepsId;
    entry.name = stepName + " - HELP";
    entry.steps_type = stepsType;
    entry.created_at = createdAt;
    entry.created_by = author;
    entry.updated_at = updatedAt;
    // The author of the entry also counts as its last editor.
    entry.updated_by = records::LogUpdatedBy{author.id, author.name, author.email};
    entry.helps.json = "removeHelps";
    // The placeholder is the last member: it ends the text.
    std::string text = writeJson(entry);
    // The two braces close the helps object and the entry itself. Comparing just the end of the
    // text means a step name that contains the same word is left alone.
    const std::string quoted = "\"removeHelps\"}}";
    // The JSON goes in unquoted and unescaped, so helpsJson must already be valid. An empty one
    // becomes [], since a key without a value would break the entry: the text then ends in
    // "helps":{"json":[]}}.
    if (text.size() >= quoted.size() && text.compare(text.size() - quoted.size(), quoted.size(), quoted) == 0)
        text.replace(text.size() - quoted.size(), quoted.size(),
                     (helpsJson.empty() ? std::string("[]") : helpsJson) + "}}");
    return text;
}

}  // namespace tolmo
