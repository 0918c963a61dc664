#pragma once
// A downloaded process as kept in "/process/ID.kro", and its way into and out of the session.
#include <cstdint>
#include <vector>

#include "core/platform/files.h"
#include "core/records/local_records.h"
#include "core/runtime/result.h"

namespace tolmo {

class Config;

// The process fields of the session and its two JSON documents, in record order.
ProcessSave processSaveFromConfig(const Config& config);
// Reading a saved process copies every field back into the session.
void copyProcessSaveToConfig(const ProcessSave& saved, Config& config);

Result<ProcessSave> readSavedProcess(const Files& files, std::int32_t processId);
// Creates "/process" when missing and writes the record file.
Status writeSavedProcess(Files& files, const ProcessSave& saved);

// A download in progress is marked by "/process/ID.part" from before its record is written until
// its last medium is in. A marked process found at start-up was cut short (the app was closed
// during the media walk): it is removed with its media and its mark.
Status markDownloadStarted(Files& files, std::int32_t processId);
Status clearDownloadMark(Files& files, std::int32_t processId);
// The ids of the processes removed.
std::vector<std::int32_t> removeUnfinishedDownloads(Files& files);

}  // namespace tolmo
