#include "core/home/home_search.h"

#include <utility>

#include "core/api/platform_client.h"
#include "core/free_space/free_space_check.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/platform/ports.h"
#include "core/records/process_records.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/records/revision.h"
#include "core/runtime/time_text.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/texts/api_texts.h"
#include "core/texts/catalog_texts.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"
#include "core/ui/screen_loader.h"

namespace tolmo {

namespace {

constexpr double kShowDetailsWait = 0.3;
constexpr double kSceneCoverWait = 0.3;
constexpr double kSceneLoadWait = 0.4;

std::int32_t integer(const Json* node) {
    std::int32_t v = 0;
    record_json::read(v, node);
    return v;
}

bool isNull(const Json* node) {
    return node && node->is_null();
}

// The chosen revision: the active one with the highest id, the later one on equal ids; null when
// none is active.
const Json* chooseRevision(const Json* revisions) {
    const Json* chosen = nullptr;
    std::int32_t highest = 0;
    if (!revisions || !revisions->is_array()) return nullptr;
    for (const Json& r : *revisions) {
        const std::int32_t id = integer(member(r, "id"));
        if (id >= highest && nodeText(member(member(r, "processes_status"), "name")) == "Active") {
            chosen = &r;
            highest = id;
        }
    }
    return chosen;
}

void show(Node* node, bool shown) {
    setShown(node, shown);
}

}  // namespace

HomeSearch::HomeSearch(Ports& ports, PlatformClient& platform, Config& config, RevisionHandOff& revisions,
                       ScreenLoader& screens, Screen& screen, HomeButtons& buttons, HomeMessages& messages)
    : ports_(ports),
      revisions_(revisions),
      screens_(screens),
      screen_(screen),
      buttons_(buttons),
      messages_(messages),
      platform_(platform),
      config_(config) {
    panelResume = screen.find("panelResume");
    titleResume = screen.find("titleResume");
    textIdProcess = screen.find("textIdProcess");
    textIdInternal = screen.find("textIdInternal");
    textPlaneName = screen.find("textPlaneName");
    textRevision = screen.find("textRevision");
    textEquipamentName = screen.find("textEquipamentName");
    textDateCreated = screen.find("textDateCreated");
    textDateUpdate = screen.find("textDateUpdate");
    textDuration = screen.find("textDuration");
    textStatus = screen.find("textStatus");
    btDownloadResume = screen.find("btDownloadResume");
    btExecuteResume = screen.find("btExecuteResume");
    textOverButtonsResume = screen.find("textOverButtonsResume");
    panelDownload = screen.find("panelDownload");
    progressDownload = screen.find("progressDownload");
    textDownloadCount = screen.find("textDownloadCount");
    btCancelDownloadButton = screen.find("btCancelDownload");
    if (btCancelDownloadButton) btCancelDownloadButton->addClick([this] { btCancelDownload(); });
    panelChangeScene = screen.find("panelChangeScene");
    panelResult = screen.find("panelResult");
    textNoProcesses = screen.find("textNoProcesses");
    listResult = screen.find("listResult");
    panelCode = screen.find("panelCode");
    inputCode = screen.find("inputCode");
    selectTolmoCode = screen.find("selectTolmoCode");
    selectLocalCode = screen.find("selectLocalCode");
    errorSearchCode = screen.find("errorSearchCode");
    errorSearchCode2 = screen.find("errorSearchCode2");
    panelName = screen.find("panelName");
    titleSearchName = screen.find("titleSearchName");
    inputName = screen.find("inputName");
    errorSearchName = screen.find("errorSearchName");
    panelEquipmentResult = screen.find("panelEquipmentResult");
    nameEquip = screen.find("nameEquip");
    frameEquip = screen.find("frameEquip");
    imageEquip = screen.find("imageEquip");
    noImageEquip = screen.find("noImageEquip");
    btEquipSearch = screen.find("btEquipSearch");
    panelHome = screen.find("panelHome");
    panelQrCode = screen.find("panelQrCode");
    if (panelQrCode) {
        panelQrCode->animator.onEnd([this](const std::string& clip) {
            if (clip == kCloseClip) CloseQrCode();
        });
    }
    if (progressDownload) progressDownload->maxValue = 1.0;
    buttons.homeSearch = this;
}

HomeSearch::~HomeSearch() {
    downloadScope_.clear();
    sweepScope_.clear();
    sentMedia_.clear();
    if (buttons_.homeSearch == this) buttons_.homeSearch = nullptr;
}

void HomeSearch::note(const std::string& line) {
    if (ports_.log) ports_.log->log("catalogue: " + line);
}

// ---- details ----

void HomeSearch::btProcess(std::int32_t id, bool checkUpdate) {
    Files* files = ports_.files;
    const bool saved = files && files->exists(processRecordPath(id));
    if (saved && (!buttons_.internet || !checkUpdate)) {
        mountSavedResume(id);
        return;
    }
    screen_.start(mountResume("/processes/" + std::to_string(id), id, 1, saved));
}

Routine HomeSearch::mountResume(std::string address, std::int32_t id, std::int32_t type, bool savedExists) {
    const Query query = Query().number("process_type_id", type).literal("active", "1");
    ApiCall call = platform_.get(address, query, "process");
    PlatformReply reply = co_await call;
    const bool typeTwoLeft = type == 1;
    if (!reply.ok()) {
        if (reply.kind == ReplyKind::SessionExpired) {
            platform_.showFailure(reply, catalog_texts::kProcessSearch);
            showPanel(screen_, buttons_.panelActivities);
        } else if (typeTwoLeft) {
            screen_.start(mountResume(std::move(address), id, 2, savedExists));
        } else if (reply.payloadMissing) {
            showResults(true);
        } else {
            platform_.showFailure(reply, catalog_texts::kProcessSearch);
            showPanel(screen_, buttons_.panelActivities);
        }
        co_return;
    }

    const Json* process = member(reply.json, "process");
    const Json* revisions = member(process, "revisions");
    const Json* chosen = chooseRevision(revisions);
    const Json* k = chosen ? chosen : at(revisions, 0);
    const Language l = platform_.language();
    const std::int32_t processType = integer(member(member(process, "processes_types"), "id"));
    if (titleResume) {
        if (type == 1) titleResume->text = catalog_texts::kMaintenanceTitle.in(l);
        if (type == 2) titleResume->text = catalog_texts::kInspectionTitle.in(l);
    }

    ProcessSave fields = processSaveFromConfig(config_);
    fields.processId = id;
    const Json* customerCode = member(process, "customers_processes_id");
    fields.processCustomersProcessesId = isNull(customerCode) ? std::string("-") : nodeText(customerCode);
    fields.processName = nodeText(member(process, "name"));
    fields.processCertificationCycle = integer(member(process, "certification_cycle"));
    const Json* assets = member(process, "assets");
    fields.processAssetsId = integer(member(assets, "id"));
    fields.processAssetsName = isNull(assets) ? std::string("-") : nodeText(member(assets, "name"));
    fields.processProcessesTypesId = processType;
    fields.processProcessesTypesName = nodeText(member(member(process, "processes_types"), "name"));
    fields.processRevisionsId = chosen ? integer(member(chosen, "id")) : 0;
    fields.processRevisionsCreatedAt = nodeText(member(k, "created_at"));
    fields.processRevisionsUpdatedAt = nodeText(member(k, "updated_at"));
    fields.processRevisionsDuration = nodeText(member(k, "duration"));
    fields.processRevisionsComplianceCheck = integer(member(k, "compliance_check"));
    fields.processRevisionsSequential = integer(member(k, "sequential"));
    fields.processRevisionsProcessesStatusId = integer(member(member(k, "processes_status"), "id"));
    fields.processRevisionsProcessesStatusName = nodeText(member(member(k, "processes_status"), "name"));
    fields.processRevisionsCreatedByUserId = integer(member(member(k, "created_by_user"), "id"));
    fields.processRevisionsCreatedByUserName = nodeText(member(member(k, "created_by_user"), "name"));
    fields.processRevisionsUpdatedByUserId = integer(member(member(k, "updated_by_user"), "id"));
    fields.processRevisionsUpdatedByUserName = nodeText(member(member(k, "updated_by_user"), "name"));
    fields.processCreatedByUserId = integer(member(member(process, "created_by_user"), "id"));
    fields.processCreatedByUserName = nodeText(member(member(process, "created_by_user"), "name"));
    fields.processUpdatedByUserId = integer(member(member(process, "updated_by_user"), "id"));
    fields.processUpdatedByUserName = nodeText(member(member(process, "updated_by_user"), "name"));

    if (textIdProcess) textIdProcess->text = std::to_string(id);
    if (textIdInternal) textIdInternal->text = orEmpty(fields.processCustomersProcessesId);
    if (textPlaneName) textPlaneName->text = orEmpty(fields.processName);
    if (textRevision) textRevision->text = std::to_string(fields.processRevisionsId);
    if (textEquipamentName) textEquipamentName->text = orEmpty(fields.processAssetsName);
    if (textDateCreated) textDateCreated->text = dayMonthYear(orEmpty(fields.processRevisionsCreatedAt));
    if (textDateUpdate) textDateUpdate->text = dayMonthYear(orEmpty(fields.processRevisionsUpdatedAt));
    if (textDuration) textDuration->text = orEmpty(fields.processRevisionsDuration);

    if (fields.processRevisionsProcessesStatusId == 1) {
        if (textStatus) textStatus->text = catalog_texts::kActive.in(l);
        bool current = false;
        if (savedExists) {
            Result<ProcessSave> saved = readSavedProcess(*ports_.files, id);
            if (!saved.ok()) {
                note("saved process " + std::to_string(id) + " unreadable: " + saved.error());
            } else if (saved->processRevisionsUpdatedAt == fields.processRevisionsUpdatedAt) {
                fields.jsonDiagram = saved->jsonDiagram;
                fields.jsonSteps = saved->jsonSteps;
                revision_.reset();
                current = true;
            }
        }
        show(btDownloadResume, !current);
        show(btExecuteResume, current);
        show(textOverButtonsResume, false);
    } else {
        if (textStatus) textStatus->text = catalog_texts::kNotActive.in(l);
        show(btDownloadResume, false);
        show(btExecuteResume, false);
        show(textOverButtonsResume, true);
    }
    // The documents change only with a saved copy of the same revision.
    copyProcessSaveToConfig(fields, config_);

    if (btDownloadResume) {
        btDownloadResume->removeAllRuntimeClicks();
        btDownloadResume->addClick([this] { btDownload(); });
    }
    if (btExecuteResume) {
        btExecuteResume->removeAllRuntimeClicks();
        btExecuteResume->addClick([this] { btExecute(); });
    }
    buttons_.closePanels();
    screen_.start(ShowDetailsProcess());
}

void HomeSearch::mountSavedResume(std::int32_t id) {
    Result<ProcessSave> saved = readSavedProcess(*ports_.files, id);
    if (!saved.ok()) {
        // Left in place: the delete list offers it.
        note("saved process " + std::to_string(id) + " unreadable: " + saved.error());
        messages_.showModal(Message{catalog_texts::kProcessSearch.title.in(platform_.language()),
                                    api_texts::kUnidentifiedBody.in(platform_.language())});
        return;
    }
    ProcessSave s = std::move(saved).value();
    s.processId = id;
    // Titled by the saved type, so the panel never keeps another process's title or none at all.
    const Language l = platform_.language();
    if (titleResume) {
        if (s.processProcessesTypesId == 1) titleResume->text = catalog_texts::kMaintenanceTitle.in(l);
        if (s.processProcessesTypesId == 2) titleResume->text = catalog_texts::kInspectionTitle.in(l);
    }
    if (textIdProcess) textIdProcess->text = std::to_string(id);
    if (textIdInternal) textIdInternal->text = orEmpty(s.processCustomersProcessesId);
    if (textPlaneName) textPlaneName->text = orEmpty(s.processName);
    if (textRevision) textRevision->text = std::to_string(s.processRevisionsId);
    if (textEquipamentName) textEquipamentName->text = orEmpty(s.processAssetsName);
    if (textDateCreated) textDateCreated->text = dayMonthYear(orEmpty(s.processRevisionsCreatedAt));
    if (textDateUpdate) textDateUpdate->text = dayMonthYear(orEmpty(s.processRevisionsUpdatedAt));
    if (textDuration) textDuration->text = orEmpty(s.processRevisionsDuration);
    if (textStatus) textStatus->text = catalog_texts::kActive.in(l);
    copyProcessSaveToConfig(s, config_);
    revision_.reset();

    show(btDownloadResume, false);
    show(btExecuteResume, true);
    if (btExecuteResume) {
        btExecuteResume->removeAllRuntimeClicks();
        btExecuteResume->addClick([this] { btExecute(); });
    }
    show(textOverButtonsResume, false);
    buttons_.closePanels();
    screen_.start(ShowDetailsProcess());
}

Routine HomeSearch::ShowDetailsProcess() {
    co_await wait(Seconds{kShowDetailsWait});
    show(panelDownload, false);
    showPanel(screen_, panelResume);
}

// ---- execution ----

void HomeSearch::btExecute() {
    buttons_.closePanels();
    screen_.start(CallScene());
}

Routine HomeSearch::CallScene() {
    co_await wait(Seconds{kSceneCoverWait});
    show(panelChangeScene, true);
    co_await wait(Seconds{kSceneLoadWait});
    revisions_.handRevision(revision_ ? revision_
                                      : parseRevision(orEmpty(config_.jsonSteps), orEmpty(config_.jsonDiagram)));
    screens_.loadScreen("Process");
}

}  // namespace tolmo
