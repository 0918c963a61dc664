/*
 * Moves the process part of the session to and from a record file named by the process id. Config
 * derives from ProcessSave, so both copies work on that base part alone.
 */
#include "core/catalog/saved_process.h"

#include "core/catalog/revision.h"
#include "core/module/app.h"
#include "core/records/record_files.h"
#include "core/session/config.h"

namespace tolmo {

ProcessSave processSaveFromConfig(const Config& c) {
    return static_cast<const ProcessSave&>(c);
}

void copyProcessSaveToConfig(const ProcessSave& s, Config& c) {
    // What Config adds to ProcessSave keeps its value.
    static_cast<ProcessSave&>(c) = s;
}

Result<ProcessSave> readSavedProcess(const Files& files, std::int32_t processId) {
    return readRecordFile<ProcessSave>(files, processRecordPath(processId));
}

Status writeSavedProcess(Files& files, const ProcessSave& saved) {
    return writeRecordFile(files, processRecordPath(saved.processId), saved);
}

}  // namespace tolmo

namespace tolmo {

Status openSavedProcess(App& app, std::int32_t processId) {
    Files* files = app.ports().files;
    Config* config = app.config();
    if (!files || !config) return fail("no session yet");
    auto saved = readSavedProcess(*files, processId);
    // Leaving before the copy keeps the session as it was when the read fails.
    if (!saved.ok()) return fail(saved.error());
    copyProcessSaveToConfig(*saved, *config);
    // Parsed from the two documents just copied into the session, so it has to follow the copy.
    app.handRevision(parseRevision(orEmpty(config->jsonSteps), orEmpty(config->jsonDiagram)));
    app.loadScreen("Process");
    return Ok{};
}

}  // namespace tolmo
