/*
 * Moves the process fields between session and record file, and tracks downloads with mark files.
 * A download is marked before its record is written and unmarked once complete; a mark that is
 * still there at start-up leads to removal of that process.
 */
#include "core/session/saved_process.h"

#include <charconv>
#include <string>

#include "core/records/record_files.h"
#include "core/session/config.h"

namespace tolmo {

// Copies just the ProcessSave base part of the session; later changes to the session don't reach
// the copy.
ProcessSave processSaveFromConfig(const Config& c) {
    return static_cast<const ProcessSave&>(c);
}

// Assigning through the base reference leaves the session's own fields, such as user_id and jwt,
// untouched.
void copyProcessSaveToConfig(const ProcessSave& s, Config& c) {
    static_cast<ProcessSave&>(c) = s;
}

Result<ProcessSave> readSavedProcess(const Files& files, std::int32_t processId) {
    return readRecordFile<ProcessSave>(files, processRecordPath(processId));
}

// The file is chosen by the record's own processId, so that must be set before the call.
Status writeSavedProcess(Files& files, const ProcessSave& saved) {
    return writeRecordFile(files, processRecordPath(saved.processId), saved);
}

namespace {

constexpr const char* kMarkExtension = ".part";

std::string markPath(std::int32_t processId) {
    return std::string(kProcessDir) + "/" + std::to_string(processId) + kMarkExtension;
}

// The process id of a mark's file name, when it is one.
bool markedId(const std::string& name, std::int32_t& id) {
    const std::size_t ext = std::char_traits<char>::length(kMarkExtension);
    // A bare ".part" is refused too, as it has no room for an id.
    if (name.size() <= ext || name.compare(name.size() - ext, ext, kMarkExtension) != 0) return false;
    const std::string digits = name.substr(0, name.size() - ext);
    const char* first = digits.data();
    const char* last = first + digits.size();
    // The whole stem must be a number that fits: "42.part" gives 42, while "42a.part" stops early
    // and an overflowing number sets ec.
    auto [end, ec] = std::from_chars(first, last, id);
    return ec == std::errc() && end == last;
}

}  // namespace

Status markDownloadStarted(Files& files, std::int32_t processId) {
    if (!files.isDirectory(kProcessDir)) {
        Status made = files.createDirectory(kProcessDir);
        if (!made.ok()) return made;
    }
    return files.writeAll(markPath(processId), std::to_string(processId));
}

// A mark that doesn't exist counts as cleared, so repeating the call succeeds.
Status clearDownloadMark(Files& files, std::int32_t processId) {
    const std::string path = markPath(processId);
    return files.exists(path) ? files.remove(path) : Status(Ok{});
}

std::vector<std::int32_t> removeUnfinishedDownloads(Files& files) {
    std::vector<std::int32_t> removed;
    if (!files.isDirectory(kProcessDir)) return removed;
    for (const std::string& name : files.listFiles(kProcessDir)) {
        std::int32_t id = 0;
        // Other names in the folder, such as "42.kro", are skipped, so unmarked processes stay.
        if (!markedId(name, id)) continue;
        // The mark stays when a file could not go, so that the next start tries again.
        if (deleteSavedProcess(files, id).ok() && clearDownloadMark(files, id).ok()) removed.push_back(id);
    }
    return removed;
}

}  // namespace tolmo
