/*
 * Shows the details of a process on the home screen and leads from there to its execution.
 * btProcess picks the source: mountSavedResume reads the saved copy, mountResume asks the
 * platform. Both copy the process fields into the shared config, set up the buttons and end in
 * ShowDetailsProcess. The parsed revision waits in revision_ until CallScene hands it to the
 * process screen, so it has to match the config's documents whenever Execute is offered.
 */
#include "core/home/home_search.h"

#include <utility>

#include "core/api/platform_client.h"
#include "core/free_space/free_space_check.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/records/process_records.h"
#include "core/records/process_reply.h"
#include "core/records/record_files.h"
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

}  // namespace

HomeSearch::HomeSearch(HomeSearchPorts ports, PlatformClient& platform, Config& config, RevisionHandOff& revisions,
                       ScreenLoader& screens, Screen& screen, HomeButtons& buttons, HomeMessages& messages,
                       const SearchNodes& nodes)
    : ports_(ports),
      revisions_(revisions),
      screens_(screens),
      screen_(screen),
      buttons_(buttons),
      messages_(messages),
      platform_(platform),
      config_(config),
      nodes_(nodes) {
    // The nodes used in this body are not tested for null, so the screen must supply them.
    nodes_.btCancelDownload->addClick([this] { btCancelDownload(); });
    nodes_.panelQrCode->animator.onEnd([this](const std::string& clip) {
        if (clip == kCloseClip) CloseQrCode();
    });
    nodes_.progressDownload->maxValue = 1.0;
    buttons.homeSearch = this;
}

HomeSearch::~HomeSearch() {
    // Members are destroyed in reverse order of declaration, which would take sentMedia_ before
    // the scopes. Clearing the scopes first ends the download's routines while the media they work
    // on still exist.
    downloadScope_.clear();
    sweepScope_.clear();
    sentMedia_.clear();
    // Reset only while it still points here, so another search that has registered itself since is
    // kept.
    if (buttons_.homeSearch == this) buttons_.homeSearch = nullptr;
}

void HomeSearch::note(const std::string& line) {
    if (ports_.log) ports_.log->log("catalogue: " + line);
}

// ---- details ----

void HomeSearch::btProcess(std::int32_t id, bool checkUpdate) {
    Files* files = ports_.files;
    const bool saved = files && files->exists(processRecordPath(id));
    // Offline, a saved copy is used even if an update was asked for. Offline without one, the
    // platform is still asked, and mountResume reports the failure.
    if (saved && (!buttons_.internet || !checkUpdate)) {
        mountSavedResume(id);
        return;
    }
    screen_.start(mountResume("/processes/" + std::to_string(id), id, 1, saved));
}

// Counts rather than switches, because waits can overlap: with two under way, the end of one
// leaves 1 and the sign stays on. The floor at 0 keeps a surplus end from cancelling out the next
// start.
void HomeSearch::awaiting(bool started) {
    awaited_ += started ? 1 : -1;
    if (awaited_ < 0) awaited_ = 0;
    if (nodes_.searchBusy) nodes_.searchBusy->active = awaited_ > 0;
}

// Asks with type 1 first and, if that fails for any reason but an expired session, once more with
// type 2. If process 40 is answered only under type 2, the first failure stays silent and the
// second reply sets the inspection title. The address is taken by value because the routine can
// outlive its caller's string.
Routine HomeSearch::mountResume(std::string address, std::int32_t id, std::int32_t type, bool savedExists) {
    const Query query = Query().number("process_type_id", type).literal("active", "1");
    awaiting(true);
    ApiCall call = platform_.get(address, query, "process");
    PlatformReply reply = co_await call;
    // Done before the reply is examined, so every path below leaves the counter balanced.
    awaiting(false);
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

    const Language l = platform_.language();
    if (type == 1) nodes_.titleResume->text = catalog_texts::kMaintenanceTitle.in(l);
    if (type == 2) nodes_.titleResume->text = catalog_texts::kInspectionTitle.in(l);

    ProcessSave fields = processSaveFromConfig(config_);
    fields.processId = id;
    readProcessReply(member(reply.json, "process"), fields);
    showDetailLabels(fields);

    if (fields.processRevisionsProcessesStatusId == 1) {
        nodes_.textStatus->text = catalog_texts::kActive.in(l);
        bool current = false;
        if (savedExists) {
            // A saved copy is current only if its update time equals the platform's, and only then
            // are its diagram and steps taken over. With a different time or an unreadable copy,
            // Download is offered instead of Execute. savedExists is true only when btProcess
            // found a files port, so the pointer is set.
            Result<ProcessSave> saved = readSavedProcess(*ports_.files, id);
            if (!saved.ok()) {
                note("saved process " + std::to_string(id) + " unreadable: " + saved.error());
            } else if (saved->processRevisionsUpdatedAt == fields.processRevisionsUpdatedAt) {
                fields.jsonDiagram = saved->jsonDiagram;
                fields.jsonSteps = saved->jsonSteps;
                revision_ = parseRevision(orEmpty(saved->jsonSteps), orEmpty(saved->jsonDiagram));
                current = true;
            }
        }
        nodes_.btDownloadResume->active = !current;
        nodes_.btExecuteResume->active = current;
        nodes_.textOverButtonsResume->active = false;
    } else {
        nodes_.textStatus->text = catalog_texts::kNotActive.in(l);
        nodes_.btDownloadResume->active = false;
        nodes_.btExecuteResume->active = false;
        nodes_.textOverButtonsResume->active = true;
    }
    // The documents change only with a saved copy of the same revision.
    copyProcessSaveToConfig(fields, config_);

    // Handlers add up: without the removal, details opened three times would start btDownload
    // three times on one tap.
    nodes_.btDownloadResume->removeAllRuntimeClicks();
    nodes_.btDownloadResume->addClick([this] { btDownload(); });
    nodes_.btExecuteResume->removeAllRuntimeClicks();
    nodes_.btExecuteResume->addClick([this] { btExecute(); });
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
    // The id asked for, which also led to the file, replaces the one stored in the record.
    s.processId = id;
    // Titled by the saved type, so the panel never keeps another process's title or none at all.
    const Language l = platform_.language();
    if (s.processProcessesTypesId == 1) nodes_.titleResume->text = catalog_texts::kMaintenanceTitle.in(l);
    if (s.processProcessesTypesId == 2) nodes_.titleResume->text = catalog_texts::kInspectionTitle.in(l);
    showDetailLabels(s);
    nodes_.textStatus->text = catalog_texts::kActive.in(l);
    copyProcessSaveToConfig(s, config_);
    // Parsed from the same documents just copied to the config, so Execute hands over a revision
    // that agrees with them.
    revision_ = parseRevision(orEmpty(s.jsonSteps), orEmpty(s.jsonDiagram));

    nodes_.btDownloadResume->active = false;
    nodes_.btExecuteResume->active = true;
    nodes_.btExecuteResume->removeAllRuntimeClicks();
    nodes_.btExecuteResume->addClick([this] { btExecute(); });
    nodes_.textOverButtonsResume->active = false;
    buttons_.closePanels();
    screen_.start(ShowDetailsProcess());
}

void HomeSearch::showDetailLabels(const ProcessSave& s) {
    const std::pair<Node*, std::string> labels[] = {
        {nodes_.textIdProcess, std::to_string(s.processId)},
        {nodes_.textIdInternal, orEmpty(s.processCustomersProcessesId)},
        {nodes_.textPlaneName, orEmpty(s.processName)},
        {nodes_.textRevision, std::to_string(s.processRevisionsId)},
        {nodes_.textEquipamentName, orEmpty(s.processAssetsName)},
        {nodes_.textDateCreated, dayMonthYear(orEmpty(s.processRevisionsCreatedAt))},
        {nodes_.textDateUpdate, dayMonthYear(orEmpty(s.processRevisionsUpdatedAt))},
        {nodes_.textDuration, orEmpty(s.processRevisionsDuration)},
    };
    for (const auto& [node, text] : labels) node->text = text;
}

Routine HomeSearch::ShowDetailsProcess() {
    // The details are in; the busy sign stays until their panel shows.
    awaiting(true);
    co_await wait(Seconds{kShowDetailsWait});
    awaiting(false);
    nodes_.panelDownload->active = false;
    showPanel(screen_, nodes_.panelResume);
}

// ---- execution ----

void HomeSearch::btExecute() {
    buttons_.closePanels();
    screen_.start(CallScene());
}

// The cover goes up 0.3 s after the tap and the load follows 0.4 s later, 0.7 s in all.
Routine HomeSearch::CallScene() {
    co_await wait(Seconds{kSceneCoverWait});
    nodes_.panelChangeScene->active = true;
    co_await wait(Seconds{kSceneLoadWait});
    // Handed over before the load, so it is already there when the process screen is built.
    revisions_.handRevision(revision_);
    screens_.loadScreen("Process");
}

}  // namespace tolmo
