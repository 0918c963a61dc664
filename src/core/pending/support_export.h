#pragma once
// The export for support: every pending record file (those set aside as damaged too) and every
// evidence file, unchanged, in one archive with a manifest ("manifest.json": each file's record id,
// name in the archive and SHA-256).
#include <string>
#include <vector>

#include "core/pending/pending_records.h"
#include "core/platform/archive_writer.h"
#include "core/platform/files.h"
#include "core/runtime/time_text.h"

namespace tolmo {

inline constexpr const char* kManifestName = "manifest.json";

// "tolmo-pending-20260301-100000.tar.gz" for a wall time of 2026-03-01 10:00:00.
std::string supportArchiveName(const WallTime& now);

// The request for `folder`: the records in view order, each followed by the evidence files it
// still holds, then the files of "/evidences" (`evidences`, by name) that no pending record names.
// Made of what it is given only, so that it can be made off the frame thread.
ArchiveRequest supportArchiveRequest(const std::vector<PendingRecord>& records,
                                     const std::vector<std::string>& evidences, const std::string& folder,
                                     const std::string& archiveName);

}  // namespace tolmo
