#include "core/log/evidence_sweep.h"

#include <unordered_set>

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

// Every GUID of `ids` that `text` holds anywhere goes into `named`: each place where a GUID's
// dashes would stand is looked at once.
void collectNamed(const std::string& text, const std::unordered_set<std::string>& ids,
                  std::unordered_set<std::string>& named) {
    constexpr std::size_t kLength = 36;
    for (std::size_t i = 0; i + kLength <= text.size(); ++i) {
        if (text[i + 8] != '-' || text[i + 13] != '-' || text[i + 18] != '-' || text[i + 23] != '-') continue;
        std::string id = text.substr(i, kLength);
        if (ids.count(id)) named.insert(std::move(id));
    }
}

}  // namespace

std::vector<std::string> sweepCandidates(const Files& files) {
    std::vector<std::string> names;
    for (std::string& name : files.listFiles(kEvidencesDir))
        if (!evidenceIdOf(name).empty()) names.push_back(std::move(name));
    return names;
}

EvidenceSweep removeUnnamedEvidence(Files& files) {
    return removeUnnamedEvidence(files, sweepCandidates(files), {});
}

EvidenceSweep removeUnnamedEvidence(Files& files, const std::vector<std::string>& names,
                                    const std::function<bool()>& stop) {
    EvidenceSweep sweep;
    std::vector<std::pair<std::string, std::string>> candidates;  // name, id
    for (const std::string& name : names)
        if (std::string id = evidenceIdOf(name); !id.empty()) candidates.emplace_back(name, std::move(id));
    if (candidates.empty()) return sweep;
    const auto stopped = [&] {
        if (!stop || !stop()) return false;
        sweep.notes.push_back("evidence files kept: the sweep was stopped");
        return true;
    };

    // The candidates' ids that some text holds, each text read once however many candidates there are.
    std::unordered_set<std::string> ids;
    for (const auto& c : candidates) ids.insert(c.second);
    std::unordered_set<std::string> named;
    for (const std::string& key : listRecordKeys(files, kLogsDir)) {
        if (stopped()) return sweep;
        Result<LogSave> record = readRecordFile<LogSave>(files, logRecordPath(key));
        // Gone since the listing: sent, its evidence with it, or moved aside and read below.
        if (!record && !files.exists(logRecordPath(key))) continue;
        if (!record) {
            sweep.notes.push_back("evidence files kept: a record cannot be read (" + record.error() + ")");
            return sweep;
        }
        collectNamed(orEmpty(record->jsonHeader), ids, named);
    }
    // Records set aside as damaged may still name evidence: their bytes are searched as they are.
    for (const std::string& name : files.listFiles(kDamagedLogsDir)) {
        if (stopped()) return sweep;
        Result<Bytes> raw = files.readAll(std::string(kDamagedLogsDir) + "/" + name);
        if (!raw) {
            sweep.notes.push_back("evidence files kept: a damaged record cannot be read (" + raw.error() + ")");
            return sweep;
        }
        collectNamed(*raw, ids, named);
    }
    for (const auto& [name, id] : candidates) {
        if (named.count(id)) continue;
        if (stop && stop()) break;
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
