/*
 * Gathers a process's download in a directory of its own and moves it into the live directories
 * only when it is complete. beginStage prepares the directory, transfers write to the paths
 * stagedPath gives, and commitStage writes a list of the files and then moves them. That list is
 * the turning point: settleStages finishes a stage that has one and discards a stage that has
 * none. Moves can be repeated, so a commit that was interrupted can be run again from its list. A
 * mark file beside each stage is how leftovers are found.
 */
#include "core/records/download_stage.h"

#include <algorithm>
#include <set>

#include "core/records/process_summary.h"
#include "core/records/record_files.h"
#include "core/runtime/decimal.h"

namespace tolmo {

namespace {

constexpr const char* kStageExtension = ".stage";
constexpr const char* kCommitName = "/commit";
constexpr const char* kStagedDirs[] = {kProcessDir, kPictogramsDir};

std::string stageDir(std::int32_t processId) {
    return std::string(kDownloadsDir) + "/" + std::to_string(processId);
}

// For process 42 the mark is "42.stage", next to the directory "42" and not inside it, so it can
// outlast the directory and be found by listing one place.
std::string stageMark(std::int32_t processId) {
    return stageDir(processId) + kStageExtension;
}

// Lets a loop carry on after a failure and still report the first one.
void keepFirst(Status& first, Status next) {
    if (first.ok() && !next.ok()) first = std::move(next);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        // A last line without a line break ends at the end of the text. Empty lines are skipped:
        // "a\n\nb" gives "a" and "b".
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (end > from) out.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

// Moves what the commit lists into /process (the record last, so a copy is never offered before
// its media are there), drops the older files of the process it does not list, then the pictograms.
Status finishCommit(Files& files, std::int32_t processId) {
    const std::string stage = stageDir(processId);
    Result<Bytes> listed = files.readAll(stage + kCommitName);
    if (!listed.ok()) return fail("stage of process " + std::to_string(processId) + " has no list: " + listed.error());
    const std::string record = processRecordPath(processId).substr(std::string(kProcessDir).size() + 1);
    std::vector<std::string> names = lines(*listed);
    // Names other than the record's keep their order at the front, which puts the record at the
    // end.
    std::stable_partition(names.begin(), names.end(), [&record](const std::string& n) { return n != record; });
    const std::set<std::string> keep(names.begin(), names.end());

    Status first = Ok{};
    if (!files.isDirectory(kProcessDir)) keepFirst(first, files.createDirectory(kProcessDir));
    for (const std::string& name : names) {
        // The names come back from a file, so one that holds a slash or is not a safe path is
        // passed over and cannot lead outside the directory.
        if (!isSafeRelativePath("/" + name) || name.find('/') != std::string::npos) continue;
        const std::string from = stage + kProcessDir + "/" + name;
        // A file missing from the stage was moved by an earlier, interrupted run, so it is not an
        // error.
        if (files.exists(from)) keepFirst(first, files.rename(from, std::string(kProcessDir) + "/" + name));
    }
    // Older files are dropped only once every new one is in place. On failure the stage and its
    // list stay for another attempt.
    if (!first.ok()) return first;
    // The dash keeps process 42 from matching the files of process 420.
    const std::string prefix = std::to_string(processId) + "-";
    for (const std::string& name : files.listFiles(kProcessDir))
        if (name.compare(0, prefix.size(), prefix) == 0 && keep.count(name) == 0)
            keepFirst(first, files.remove(std::string(kProcessDir) + "/" + name));

    const std::string pictograms = stage + kPictogramsDir;
    const std::vector<std::string> staged = files.listFiles(pictograms);
    if (!staged.empty() && !files.isDirectory(kPictogramsDir)) keepFirst(first, files.createDirectory(kPictogramsDir));
    // Pictograms are taken from the stage as found, not from the list, and none of the older ones
    // are removed.
    for (const std::string& name : staged)
        keepFirst(first, files.rename(pictograms + "/" + name, std::string(kPictogramsDir) + "/" + name));
    // The renames are made durable before the stage goes, since its list is what would allow them
    // to be repeated.
    for (const char* dir : kStagedDirs)
        if (files.isDirectory(dir)) keepFirst(first, files.syncDirectory(dir));
    if (!first.ok()) return first;
    return discardStage(files, processId);
}

}  // namespace

// `path` must begin with a slash, because it is appended to the stage's directory as it is.
std::string stagedPath(std::int32_t processId, const std::string& path) {
    return stageDir(processId) + path;
}

Status beginStage(Files& files, std::int32_t processId) {
    // A leftover stage may still be losing a transfer's temporary: what remains is swept later.
    (void)discardStage(files, processId);
    Status made = files.isDirectory(kDownloadsDir) ? Status(Ok{}) : files.createDirectory(kDownloadsDir);
    // Written before the directories, so a stage that was only half made is still found by its
    // mark.
    if (made.ok()) made = files.writeAll(stageMark(processId), {});
    for (const char* dir : kStagedDirs)
        if (made.ok() && !files.isDirectory(stageDir(processId) + dir))
            made = files.createDirectory(stageDir(processId) + dir);
    return made;
}

Status commitStage(Files& files, std::int32_t processId) {
    // The lists' summary goes in with the record, so that they never read the steps. Without one
    // the lists read the record off the frame and make it.
    const std::string stagedRecord = stagedPath(processId, processRecordPath(processId));
    // Has to come before the listing below: a summary missing from the list would be dropped as an
    // old file.
    if (Result<ProcessSave> saved = readRecordFile<ProcessSave>(files, stagedRecord); saved.ok())
        (void)files.writeAll(stagedPath(processId, processSummaryPath(processId)), encodeSummary(summaryOf(*saved)));
    std::string list;
    for (const std::string& name : files.listFiles(stageDir(processId) + kProcessDir)) list += name + "\n";
    Status listed = files.writeAll(stageDir(processId) + kCommitName, list);
    // Without a list nothing has been moved, and the live copy is unchanged.
    if (!listed.ok()) return listed;
    return finishCommit(files, processId);
}

// Checks that each part exists before removing it, so it can be called on a partly emptied stage
// or on none at all. Files go before their directory, and one failure does not stop the rest.
Status discardStage(Files& files, std::int32_t processId) {
    const std::string stage = stageDir(processId);
    Status first = Ok{};
    for (const char* dir : kStagedDirs) {
        const std::string staged = stage + dir;
        if (!files.isDirectory(staged)) continue;
        for (const std::string& name : files.listFiles(staged)) keepFirst(first, files.remove(staged + "/" + name));
        keepFirst(first, files.removeDirectory(staged));
    }
    // The list outlasts the staged files, so a finished commit interrupted before this point is
    // run again with nothing left to move.
    if (files.exists(stage + kCommitName)) keepFirst(first, files.remove(stage + kCommitName));
    if (files.isDirectory(stage)) keepFirst(first, files.removeDirectory(stage));
    // The mark goes last: a stage that could not be emptied is found again at the next start.
    if (first.ok() && files.exists(stageMark(processId))) first = files.remove(stageMark(processId));
    return first;
}

std::vector<std::int32_t> settleStages(Files& files) {
    std::vector<std::int32_t> settled;
    if (!files.isDirectory(kDownloadsDir)) return settled;
    const std::string ext = kStageExtension;
    for (const std::string& name : files.listFiles(kDownloadsDir)) {
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        const std::optional<std::int32_t> id = parseInt32(std::string_view(name).substr(0, name.size() - ext.size()));
        // The number must read back as the same text. A name such as "042.stage" is ignored,
        // because the mark of process 42 is "42.stage".
        if (!id || std::to_string(*id) != name.substr(0, name.size() - ext.size())) continue;
        const bool committing = files.exists(stageDir(*id) + kCommitName);
        const Status done = committing ? finishCommit(files, *id) : discardStage(files, *id);
        // Holds finished and discarded stages alike. One that failed is left out and keeps its
        // files for a later call.
        if (done.ok()) settled.push_back(*id);
    }
    return settled;
}

}  // namespace tolmo
