#include "core/log/evidence_sweep.h"

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/runtime/guid.h"

namespace tolmo {

namespace {

// "<GUID>.jpg" or "<GUID>.mp4" gives the GUID; any other name gives nothing.
std::string evidenceIdOf(const std::string& name) {
    if (name.size() != 40) return {};
    const std::string extension = name.substr(36);
    if (extension != ".jpg" && extension != ".mp4") return {};
    std::string id = name.substr(0, 36);
    return isGuidText(id) ? id : std::string();
}

}  // namespace

EvidenceSweep removeUnnamedEvidence(Files& files) {
    EvidenceSweep sweep;
    std::vector<std::pair<std::string, std::string>> candidates;  // name, id
    for (const std::string& name : files.listFiles(kEvidencesDir))
        if (std::string id = evidenceIdOf(name); !id.empty()) candidates.emplace_back(name, std::move(id));
    if (candidates.empty()) return sweep;

    std::vector<std::string> texts;
    for (const std::string& key : listRecordKeys(files, kLogsDir)) {
        Result<LogSave> record = readRecordFile<LogSave>(files, logRecordPath(key));
        if (!record) {
            sweep.notes.push_back("evidence files kept: a record cannot be read (" + record.error() + ")");
            return sweep;
        }
        texts.push_back(orEmpty(record->jsonHeader));
    }
    // Records set aside as damaged may still name evidence: their bytes are searched as they are.
    for (const std::string& name : files.listFiles(kDamagedLogsDir)) {
        Result<Bytes> raw = files.readAll(std::string(kDamagedLogsDir) + "/" + name);
        if (!raw) {
            sweep.notes.push_back("evidence files kept: a damaged record cannot be read (" + raw.error() + ")");
            return sweep;
        }
        texts.push_back(std::move(*raw));
    }
    for (const auto& [name, id] : candidates) {
        bool named = false;
        for (const std::string& text : texts) named = named || text.find(id) != std::string::npos;
        if (named) continue;
        const std::string path = std::string(kEvidencesDir) + "/" + name;
        if (Status gone = files.remove(path); gone)
            ++sweep.removed;
        else
            sweep.notes.push_back("evidence file named by no record not removed: " + gone.error());
    }
    if (sweep.removed > 0)
        sweep.notes.push_back("removed " + std::to_string(sweep.removed) + " evidence files named by no record");
    return sweep;
}

}  // namespace tolmo
