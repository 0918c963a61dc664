/*
 * Builds the request for a support archive: the files to pack and a function that writes the
 * manifest later. Records and loose evidences pass through one helper, which fills the entry list
 * and a parallel list of owners in step. The manifest function joins that second list to the
 * digests by index, so both must keep the same order.
 */
#include "core/pending/support_export.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "core/records/record_files.h"

namespace tolmo {

namespace {

// What the manifest says of one file besides its digest.
struct Listed {
    std::string record;  // the record file's key (its name without ".kro"); empty for a lone evidence
    std::string logId;
    std::string name;
};

std::string keyOf(const std::string& file) {
    const std::string ext = kRecordExtension;
    // "7.kro" gives "7"; a name no longer than the extension comes back whole.
    return file.size() > ext.size() ? file.substr(0, file.size() - ext.size()) : file;
}

}  // namespace

std::string supportArchiveName(const WallTime& now) {
    const std::string t = timestampText(now);  // yyyy-MM-dd HH:mm:ss.fff
    std::string stamp;
    // The first 19 characters stop before the fraction: "2026-03-01 10:00:00" becomes
    // "20260301-100000".
    for (char c : t.substr(0, 19)) {
        if (c == ' ')
            stamp += '-';
        else if (c != '-' && c != ':')
            stamp += c;
    }
    return "tolmo-pending-" + stamp + ".tar.gz";
}

ArchiveRequest supportArchiveRequest(const std::vector<PendingRecord>& records,
                                     const std::vector<std::string>& evidences, const std::string& folder,
                                     const std::string& archiveName) {
    ArchiveRequest request;
    request.folder = folder;
    request.name = archiveName;
    request.manifestName = kManifestName;
    std::vector<Listed> listed;
    std::set<std::string> taken;
    const auto add = [&](const std::string& file, const PendingRecord* owner) {
        // The first mention wins: an evidence named by two records is listed under the earlier
        // one, and the last pass adds only what no record named.
        if (!taken.insert(file).second) return;
        const std::string inArchive = file.substr(1);  // "/logs/x.kro" -> "logs/x.kro"
        request.entries.push_back({inArchive, file});
        listed.push_back({owner ? keyOf(owner->file) : std::string{}, owner ? owner->logId : std::string{}, inArchive});
    };
    for (const PendingRecord& r : records) {
        add(pendingRecordPath(r), &r);
        for (const std::string& evidence : r.evidenceFiles) add(evidence, &r);
    }
    for (const std::string& name : evidences) add(std::string(kEvidencesDir) + "/" + name, nullptr);

    // Owns its copies, since it runs after this call has returned.
    request.manifest = [listed = std::move(listed), archiveName](const std::vector<std::string>& digests) {
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // Skipping still advances i, so later digests stay paired with their own files.
            if (i >= digests.size() || digests[i].empty()) continue;  // not in the archive
            nlohmann::ordered_json f;
            f["record"] = listed[i].record;
            f["log_id"] = listed[i].logId;
            f["file"] = listed[i].name;
            f["sha256"] = digests[i];
            files.push_back(std::move(f));
        }
        nlohmann::ordered_json doc;
        doc["archive"] = archiveName;
        doc["files"] = std::move(files);
        // Invalid UTF-8 in a name is replaced; the default strict handler would throw.
        return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    };
    return request;
}

}  // namespace tolmo
