#include "core/catalog/saved_process.h"

#include "core/module/app.h"
#include "core/records/record_files.h"
#include "core/session/config.h"

namespace tolmo {

ProcessSave processSaveFromConfig(const Config& c) {
    return ProcessSave(c.processId, c.processCustomersProcessesId, c.processName, c.processCertificationCycle,
                       c.processAssetsId, c.processAssetsName, c.processProcessesTypesId, c.processProcessesTypesName,
                       c.processRevisionsId, c.processRevisionsCreatedAt, c.processRevisionsUpdatedAt,
                       c.processRevisionsDuration, c.processRevisionsComplianceCheck, c.processRevisionsSequential,
                       c.processRevisionsProcessesStatusId, c.processRevisionsProcessesStatusName,
                       c.processRevisionsCreatedByUserId, c.processRevisionsCreatedByUserName,
                       c.processRevisionsUpdatedByUserId, c.processRevisionsUpdatedByUserName,
                       c.processCreatedByUserId, c.processCreatedByUserName, c.processUpdatedByUserId,
                       c.processUpdatedByUserName, c.jsonDiagram, c.jsonSteps);
}

void copyProcessSaveToConfig(const ProcessSave& s, Config& c) {
    c.processId = s.processId;
    c.processCustomersProcessesId = s.processCustomersProcessesId;
    c.processName = s.processName;
    c.processCertificationCycle = s.processCertificationCycle;
    c.processAssetsId = s.processAssetsId;
    c.processAssetsName = s.processAssetsName;
    c.processProcessesTypesId = s.processProcessesTypesId;
    c.processProcessesTypesName = s.processProcessesTypesName;
    c.processRevisionsId = s.processRevisionsId;
    c.processRevisionsCreatedAt = s.processRevisionsCreatedAt;
    c.processRevisionsUpdatedAt = s.processRevisionsUpdatedAt;
    c.processRevisionsDuration = s.processRevisionsDuration;
    c.processRevisionsComplianceCheck = s.processRevisionsComplianceCheck;
    c.processRevisionsSequential = s.processRevisionsSequential;
    c.processRevisionsProcessesStatusId = s.processRevisionsProcessesStatusId;
    c.processRevisionsProcessesStatusName = s.processRevisionsProcessesStatusName;
    c.processRevisionsCreatedByUserId = s.processRevisionsCreatedByUserId;
    c.processRevisionsCreatedByUserName = s.processRevisionsCreatedByUserName;
    c.processRevisionsUpdatedByUserId = s.processRevisionsUpdatedByUserId;
    c.processRevisionsUpdatedByUserName = s.processRevisionsUpdatedByUserName;
    c.processCreatedByUserId = s.processCreatedByUserId;
    c.processCreatedByUserName = s.processCreatedByUserName;
    c.processUpdatedByUserId = s.processUpdatedByUserId;
    c.processUpdatedByUserName = s.processUpdatedByUserName;
    c.jsonDiagram = s.jsonDiagram;
    c.jsonSteps = s.jsonSteps;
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
    if (!saved.ok()) return fail(saved.error());
    copyProcessSaveToConfig(*saved, *config);
    app.loadScreen("Process");
    return Ok{};
}

}  // namespace tolmo
