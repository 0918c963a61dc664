#pragma once
// A downloaded process as kept in "/process/ID.kro", and its way into and out of the session.
#include <cstdint>

#include "core/platform/files.h"
#include "core/records/local_records.h"
#include "core/runtime/result.h"

namespace tolmo {

class App;
class Config;

// The process fields of the session and its two JSON documents, in record order.
ProcessSave processSaveFromConfig(const Config& config);
// Reading a saved process copies every field back into the session.
void copyProcessSaveToConfig(const ProcessSave& saved, Config& config);

Result<ProcessSave> readSavedProcess(const Files& files, std::int32_t processId);
// Creates "/process" when missing and writes the record file.
Status writeSavedProcess(Files& files, const ProcessSave& saved);

// Reads the saved process into the session and loads the process screen.
Status openSavedProcess(App& app, std::int32_t processId);

}  // namespace tolmo
