#include "core/sync/sync_off_line.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <utility>

#include "core/api/platform_client.h"
#include "core/log/log_index.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/log_records.h"
#include "core/records/pending_evidence.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

constexpr double kCheckPeriod = 5.0;
// The frame time a pass may spend on its records before it lets the frame go on, and the most
// records it takes in one frame however cheap they are.
constexpr double kReadSecondsPerFrame = 0.006;
constexpr int kRecordsPerFrame = 192;
// Record files read ahead of the one the pass is at, off the frame thread where the data folder can.
constexpr std::size_t kReadsAhead = 256;
// Posts of a pass sent and not yet answered: enough queued for the transport to keep every
// connection busy between frames, few enough to hold little in memory.
constexpr std::int32_t kPostsInFlight = 256;

void shown(Node* node, bool on) {
    if (node) node->active = on;
}

// The pending evidences of a record, in array order; empty when the record is to be posted as it is
// (no logs_step.evidences, evidences "" as begin and end records have, or every evidence already on
// the platform, whatever its address holds).
std::vector<PendingEvidence> pendingEvidences(const Json& record) {
    const Json* step = member(record, "logs_step");
    const Json* evidences = step ? member(*step, "evidences") : nullptr;
    if (!evidences || (evidences->is_string() && evidences->get_ref<const std::string&>().empty())) return {};
    const records::LogSteps2 reduced = recordFromNode<records::LogSteps2>(record);
    std::vector<PendingEvidence> pending;
    for (const records::Evidences& e : reduced.logs_step.evidences)
        if (std::optional<PendingEvidence> p = pendingEvidence(e.url)) pending.push_back(std::move(*p));
    return pending;
}

// As readRecordFile, from bytes read ahead (at most kMaxRecordFileBytes).
Result<LogSave> decodeRecordFile(const std::string& path, const Result<Bytes>& bytes) {
    if (!bytes) return fail(bytes.error());
    Result<LogSave> record = decodeRecord<LogSave>(*bytes);
    if (!record) return fail(path + ": " + record.error());
    return record;
}

std::string recordPostPath(std::int32_t processId, std::int32_t revisionId) {
    return "/processes/" + std::to_string(processId) + "/revisions/" + std::to_string(revisionId) +
           "/synchronize_processes_log";
}

}  // namespace

std::vector<std::string> logRecordFiles(const Files& files) {
    std::vector<std::string> names;
    if (!files.isDirectory(kLogsDir)) return names;
    for (std::string& name : files.listFiles(kLogsDir))
        if (isRecordFileName(name)) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> damagedRecordFiles(const Files& files) {
    if (!files.isDirectory(kDamagedLogsDir)) return {};
    return files.listFiles(kDamagedLogsDir);
}

SyncOffLine::SyncOffLine(Screen& screen, SyncPorts ports, PlatformClient& platform, LogIndex* index)
    : status(screen, ports.files, ports.wallClock), screen_(screen), ports_(ports), platform_(platform), index_(index) {
    btSync = screen.find("btSync");
    progressSync = screen.find("progressSync");
    error = screen.find("error");
    noActivities = screen.find("noActivities");
    if (progressSync) progressSync->maxValue = 1;
}

void SyncOffLine::Start() {
    verifyInternet();
    screen_.every(Seconds{kCheckPeriod}, [this] { verifyInternet(); });
}

// Lines quote urls and texts the platform gave: the token is masked.
void SyncOffLine::note(const std::string& line) {
    if (ports_.log) ports_.log->log(platform_.masked("sync: " + line));
}

void SyncOffLine::report(const std::string& destination, RecordResult result, bool told) {
    if (told) status.reported(result);
    if (!results) return;
    const std::size_t slash = destination.rfind('/');
    results->recordReported(slash == std::string::npos ? destination : destination.substr(slash + 1), result);
}

bool SyncOffLine::setAside(const std::string& name, const std::string& why) {
    Files* files = ports_.files;
    if (!files) return false;
    const std::string from = std::string(kLogsDir) + "/" + name;
    if (!files->isDirectory(kDamagedLogsDir)) {
        if (Status made = files->createDirectory(kDamagedLogsDir); !made) {
            note("record " + name + " (" + why + ") not moved aside: " + made.error());
            return false;
        }
    }
    // Never over another one set aside earlier under the same name.
    const std::string dir = std::string(kDamagedLogsDir) + "/";
    std::string to = dir + name;
    const std::string stem = name.substr(0, name.size() - std::string(kRecordExtension).size());
    for (int n = 2; files->exists(to) && n < 1000; ++n) to = dir + stem + "-" + std::to_string(n) + kRecordExtension;
    if (files->exists(to)) {
        note("record " + name + " (" + why + ") not moved aside: no free name in " + kDamagedLogsDir);
        return false;
    }
    if (Status moved = files->rename(from, to); !moved) {
        note("record " + name + " (" + why + ") not moved aside: " + moved.error());
        return false;
    }
    if (index_) index_->moved(from, to);
    note("record " + name + " cannot be sent (" + why + "): moved to " + to + " and kept there");
    report(from, {RecordState::Failed, {}, SyncFailure::Unreadable, why + "; set aside as " + to}, false);
    return true;
}

// What the pass never reads or sends, named once each time the device comes online.
void SyncOffLine::noteOtherEntries(Files& files) {
    if (!index_) {
        for (const char* dir : {kLogsDir, kEvidencesDir})
            for (const std::string& name : files.listOtherEntries(dir))
                note(std::string(dir) + "/" + name + " is not a regular file: left out");
        return;
    }
    for (const std::string& name : index_->otherEntries())
        note(std::string(kLogsDir) + "/" + name + " is not a regular file: left out");
    screen_.start(noteOtherEvidenceEntries());
}

// The evidence folder may hold as many files as there are records: listed off the frame.
Routine SyncOffLine::noteOtherEvidenceEntries() {
    AsyncResult<DirListing> listing = ports_.files->listSoon(kEvidencesDir);
    DirListing found = co_await listing;
    for (const std::string& name : found.others)
        note(std::string(kEvidencesDir) + "/" + name + " is not a regular file: left out");
}

std::vector<std::string> SyncOffLine::recordNames() {
    if (index_) return index_->recordNames();
    return ports_.files ? logRecordFiles(*ports_.files) : std::vector<std::string>{};
}

Routine SyncOffLine::setUpWhenListed() {
    while (!index_->ready()) co_await nextFrame();
    waitingForIndex_ = false;
    callProcessToSync();
}

// ---- the sync area ----

void SyncOffLine::showIdle() {
    shown(btSync, false);
    shown(error, false);
    shown(progressSync, true);
    shown(noActivities, true);
    status.showIdle();
}

void SyncOffLine::showRunning() {
    shown(btSync, true);
    shown(error, false);
    shown(progressSync, true);
    shown(noActivities, false);
    status.hideDone();
}

void SyncOffLine::showFailed() {
    shown(btSync, true);
    shown(error, true);
    shown(progressSync, false);
    shown(noActivities, false);
    status.hideDone();
    // The network as it is when the pass ended tells "no network" from "no answer".
    status.online(ports_.reachability && ports_.reachability->reachable());
    status.showReason();
}

void SyncOffLine::resetProgress(std::int32_t n) {
    quantityProcess = n;
    toAdd = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    totalSynced = 0;
    errorSync = false;
    if (progressSync) progressSync->value = 0;
}

// ---- starting passes ----

void SyncOffLine::verifyInternet() {
    const bool online = ports_.reachability && ports_.reachability->reachable();
    status.online(online);
    if (online) {
        if (verifingSync) return;
        verifingSync = true;
        callProcessToSync();
        return;
    }
    verifingSync = false;
    // A pass still under way goes on; it shows again when the network is back.
    showIdle();
}

void SyncOffLine::callProcessToSync() {
    if (running_) {
        showRunning();
        return;
    }
    if (waitingForIndex_) return;
    if (index_ && !index_->ready()) {
        waitingForIndex_ = true;
        screen_.start(setUpWhenListed());
        return;
    }
    if (ports_.files) noteOtherEntries(*ports_.files);
    const std::size_t n = index_ ? index_->recordCount() : ports_.files ? logRecordFiles(*ports_.files).size() : 0;
    if (n == 0) {
        status.nothingWaiting();
        showIdle();
        return;
    }
    status.waiting();
    resetProgress(static_cast<std::int32_t>(n));
    if (btSync) btSync->removeAllRuntimeClicks();
    showRunning();
    btSyncPress();
}

void SyncOffLine::btSyncPress() {
    running_ = true;
    screen_.start(btSyncPressClick());
}

// ---- the pass ----

Routine SyncOffLine::btSyncPressClick() {
    Files* files = ports_.files;
    const std::vector<std::string> names = files ? recordNames() : std::vector<std::string>{};
    // The pass counts what it lists, so that a record written since the count cannot keep it open.
    resetProgress(static_cast<std::int32_t>(names.size()));
    status.passStarted();
    if (names.empty()) {
        running_ = false;
        status.nothingWaiting();
        showIdle();
        co_return;
    }

    Scheduler& frames = Scheduler::current();
    int sinceYield = 0;
    double readingSince = frames.now().count();
    std::int32_t listed = 0;
    std::deque<AsyncResult<Result<Bytes>>> ahead;
    std::size_t asked = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool frameSpent = frames.now().count() - readingSince > kReadSecondsPerFrame;
        if (++sinceYield > kRecordsPerFrame || frameSpent) {
            sinceYield = 1;
            co_await nextFrame();
            readingSince = frames.now().count();
        }
        // Every record listed before this one and not yet reported has its post in flight.
        while (listed - totalSynced >= kPostsInFlight) {
            sinceYield = 1;
            co_await nextFrame();
            readingSince = frames.now().count();
        }
        ++listed;
        for (; asked < names.size() && asked < i + kReadsAhead; ++asked)
            ahead.push_back(files->readAllSoon(std::string(kLogsDir) + "/" + names[asked], kMaxRecordFileBytes));
        AsyncResult<Result<Bytes>> read = std::move(ahead.front());
        ahead.pop_front();
        const bool waited = !read.ready();
        Result<Bytes> bytes = co_await read;
        if (waited) {
            sinceYield = 1;
            readingSince = frames.now().count();
        }
        const std::string path = std::string(kLogsDir) + "/" + name;
        // Bytes that are not a record go aside at once; a read that failed may succeed later, and
        // goes aside when it fails again in the next pass.
        const bool readFailed = !bytes;
        const bool unreadBefore = unread_.erase(name) > 0;
        if (readFailed && !unreadBefore) unread_.insert(name);
        Result<LogSave> save = decodeRecordFile(path, bytes);
        if (!save) {
            if ((!readFailed || unreadBefore) && setAside(name, save.error())) {
                recordFinished(false, true);
                continue;
            }
            note("record " + name + " not sent: " + save.error());
            report(path, {RecordState::Failed, {}, SyncFailure::Unreadable, save.error()});
            recordFinished(true, true);
            continue;
        }
        const std::string& text = orEmpty(save->jsonHeader);
        // With no '?' in it, none escaped either, no url of the record is a pending one: it is
        // posted as it is once it is known to be an object, and needs no document.
        if (text.find('?') == std::string::npos && text.find("\\u") == std::string::npos && isJsonObjectText(text)) {
            screen_.start(SyncProcess(recordPostPath(save->processId, save->processRevisionsId), text,
                                      orEmpty(save->type), path));
            continue;
        }
        Result<Json> record = parseJson(text);
        if (!record || !record->is_object()) {
            const std::string why = record ? std::string("not a JSON object") : record.error();
            if (setAside(name, why)) {
                recordFinished(false, true);
                continue;
            }
            note("record " + name + " not sent: " + why);
            report(path, {RecordState::Failed, {}, SyncFailure::Unreadable, why});
            recordFinished(true, true);
            continue;
        }
        const std::string logId = orEmpty(save->logId);
        const std::int32_t processId = save->processId;
        const std::int32_t revisionId = save->processRevisionsId;
        const std::string label = orEmpty(save->type);
        const std::vector<PendingEvidence> pending = pendingEvidences(*record);
        if (pending.empty()) {
            screen_.start(SyncProcess(recordPostPath(processId, revisionId), orEmpty(save->jsonHeader), label, path));
            continue;
        }

        const auto count = static_cast<std::int32_t>(pending.size());
        for (std::int32_t k = 1; k <= count; ++k) {
            const PendingEvidence& evidence = pending[static_cast<std::size_t>(k - 1)];
            // An earlier upload of this pass may have rewritten the record.
            Result<LogSave> current = readRecordFile<LogSave>(*files, path);
            if (!current) {
                note("record " + name + " not read again: " + current.error());
                report(path, {RecordState::Failed, {}, SyncFailure::Unreadable, current.error()});
                recordFinished(true, false);
                break;
            }
            EvidenceUpload upload;
            upload.type = evidence.type;
            upload.evidenceId = evidence.id;
            upload.url = "/processes/" + std::to_string(processId) + "/revisions/" + std::to_string(revisionId) +
                         "/logs/" + logId + "/evidences/" + upload.evidenceId;
            upload.urlToChange = evidence.url;
            upload.logId = logId;
            upload.processId = processId;
            upload.processRevisionId = revisionId;
            upload.json = orEmpty(current->jsonHeader);
            upload.typeSync = label;
            upload.records = count;
            upload.total = k;
            upload.destination = path;
            auto link = makeAsync<bool>();
            AsyncResult<bool> done = std::move(link.second);
            screen_.start(GetLinkEvidence(std::move(upload), std::move(link.first)));
            const bool uploaded = co_await done;
            // One report per record and pass: after a failed evidence the others wait for the next.
            if (!uploaded) break;
        }
    }
}

// ---- bookkeeping ----

void SyncOffLine::recordFinished(bool withError, bool fromPost) {
    if (withError) errorSync = true;
    ++totalSynced;
    if (fromPost && progressSync) progressSync->value = toAdd * static_cast<float>(totalSynced);
    if (totalSynced == quantityProcess) passEnded();
}

void SyncOffLine::passEnded() {
    if (results) results->passEnded();
    const std::int32_t left = !ports_.files ? 0
                              : index_      ? static_cast<std::int32_t>(index_->recordCount())
                                            : static_cast<std::int32_t>(logRecordFiles(*ports_.files).size());
    if (!errorSync) {
        running_ = false;
        if (left == 0) status.allSent();
        showIdle();
        return;
    }
    if (first) {
        first = false;
        resetProgress(left);
        btSyncPress();
        return;
    }
    running_ = false;
    resetProgress(left);
    showFailed();
    if (btSync) {
        btSync->removeAllRuntimeClicks();
        btSync->addClick([this] {
            // One tap, one pass: the retry is offered again only if this one fails too.
            if (running_) return;
            btSync->removeAllRuntimeClicks();
            showRunning();
            btSyncPress();
        });
    }
    first = true;
}

}  // namespace tolmo
