#pragma once
// A download is written aside and put in place only when it is whole, so that a cancelled, failed
// or cut download leaves an earlier saved copy of the process exactly as it was.
//
// Each file a download of process ID would write at PATH ("/process/ID-a.jpg",
// "/pictograms/3.jpg") goes to "/downloads/ID" + PATH. "/downloads/ID.stage" says a stage exists.
// Putting it in place writes "/downloads/ID/commit", listing the process files the new copy is
// made of, then moves every staged file over its place and removes the process's older files that
// the list does not name. A start that finds a stage finishes a commit that was begun and discards
// any other.
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/files.h"
#include "core/runtime/result.h"

namespace tolmo {

inline constexpr const char* kDownloadsDir = "/downloads";

// Where the download of `processId` writes the file meant for `path`.
std::string stagedPath(std::int32_t processId, const std::string& path);

// A fresh, empty stage (a leftover one of the same process goes first).
Status beginStage(Files& files, std::int32_t processId);
// Puts the staged files in place; the stage is gone after it.
Status commitStage(Files& files, std::int32_t processId);
// Removes every staged file and the stage.
Status discardStage(Files& files, std::int32_t processId);
// At start: every stage left by a download cut short is finished (its commit begun) or discarded.
// The ids of the stages settled.
std::vector<std::int32_t> settleStages(Files& files);

}  // namespace tolmo
