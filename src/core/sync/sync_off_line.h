#pragma once
// The home screen's synchronisation: while the device is online it sends every stored execution-log
// record to the platform, uploading the evidence each one still holds first, and shows the sync
// area (a progress bar while a pass runs, an error text with its reason whose tap retries, idle
// otherwise, with the time everything was last sent) and the home screen's offline sign.
//
// A pass reports every record once, finished or finished with error. A record is deleted only
// after the platform accepted it, an evidence file only after a successful upload whose platform
// address was written into the stored record; whatever fails stays for the next pass. A record
// file that is not a record (damaged, or not readable in two passes running) is moved aside into
// "/logs-damaged", where it stays for support, and counts as finished: it cannot keep the sync
// area failed.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/api/platform_call.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/reachability.h"
#include "core/runtime/async.h"
#include "core/runtime/routine.h"
#include "core/sync/sync_results.h"
#include "core/sync/sync_status.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class LogIndex;
class PlatformClient;
class Screen;

// One pending evidence of a record, as the pass hands it to GetLinkEvidence.
struct EvidenceUpload {
    std::string url;   // the link request's path under the platform address
    std::string type;  // "photo" or "video"
    std::string evidenceId;
    std::string urlToChange;  // the pending url, exactly as in the record
    std::string logId;
    std::int32_t processId = 0;
    std::int32_t processRevisionId = 0;
    std::string json;          // the record as read just before this upload
    std::string typeSync;      // the record label
    std::int32_t records = 0;  // pending evidences of the record in this pass
    std::int32_t total = 0;    // 1-based position of this one among them
    std::string destination;   // the record file
};

// What the synchronisation uses; without `files` there is nothing to send, without
// `reachability` the platform counts as unreachable.
struct SyncPorts {
    Files* files = nullptr;
    Reachability* reachability = nullptr;
    DiagnosticLog* log = nullptr;
    // The time "all sent" tells; none: "all sent" is not told.
    const WallClock* wallClock = nullptr;
};

class SyncOffLine : public Controller {
public:
    // Time limits by progress, so that a platform that never answers still lets the pass end while
    // a slow uplink goes through: the link request and the record post connect within 10 s and
    // never wait 30 s without a byte moving; the upload, 5 s and 5 s.
    static constexpr CallLimits kRequestLimits{HttpLane::Sync, 10000, 30000};
    static constexpr CallLimits kUploadLimits{HttpLane::Sync, 5000, 5000};

    // With `index`, the pass counts and lists the record files from it, and tells it of every
    // record it deletes, rewrites or moves aside; without, it lists "/logs" itself.
    SyncOffLine(Screen& screen, SyncPorts ports, PlatformClient& platform, LogIndex* index = nullptr);

    std::int32_t quantityProcess = 0;
    float toAdd = 0;
    std::int32_t totalSynced = 0;
    bool errorSync = false;
    bool first = true;
    bool verifingSync = false;

    Node* btSync = nullptr;
    Node* progressSync = nullptr;
    Node* error = nullptr;
    Node* noActivities = nullptr;
    // Each record's result in a pass goes here as well; unset, nowhere.
    SyncResultSink* results = nullptr;
    // The offline sign, "all sent" and its time, the reason of a failure, the busy sign.
    SyncStatus status;

    // The check now, then every 5 seconds while the screen lives.
    void Start() override;

    void verifyInternet();
    void callProcessToSync();
    void btSyncPress();
    Routine btSyncPressClick();

    // Ends `ended` with true when the evidence was uploaded and its record rewritten; otherwise
    // the record has been reported finished with error.
    Routine GetLinkEvidence(EvidenceUpload upload, AsyncPromise<bool> ended);
    Routine SyncProcess(std::string url, std::string json, std::string type, std::string destination);

    // The record-finished report. `fromPost`: the bar moves only for reports of a post.
    void recordFinished(bool withError, bool fromPost);

    // A pass is under way (its posts may still be in flight).
    bool running() const { return running_; }
    // A pass asked for before the record index was ready starts once it is.
    bool waitingForIndex() const { return waitingForIndex_; }

private:
    void showIdle();
    void showRunning();
    void showFailed();
    void resetProgress(std::int32_t n);
    void passEnded();
    void note(const std::string& line);
    void noteOtherEntries(Files& files);
    Routine noteOtherEvidenceEntries();
    // The record files of "/logs": from the index where there is one.
    std::vector<std::string> recordNames();
    // Waits for the index's first listing, then sets up the pass.
    Routine setUpWhenListed();
    // Moves a record file of "/logs" that cannot be sent into "/logs-damaged"; false when it stays.
    bool setAside(const std::string& name, const std::string& why);
    // `told`: the result may be the reason the sync area gives for a failed pass (a record set
    // aside does not fail the pass).
    void report(const std::string& destination, const RecordResult& result, bool told = true);

    Screen& screen_;
    SyncPorts ports_;
    PlatformClient& platform_;
    LogIndex* index_;
    bool running_ = false;
    bool waitingForIndex_ = false;
    // Record files whose read failed in the last pass that met them: a second failure sets them aside.
    std::set<std::string> unread_;
};

// Names of the record files moved aside into "/logs-damaged", in listing order.
std::vector<std::string> damagedRecordFiles(const Files& files);

// Names of the log record files in "/logs" (extension ".kro" in any case), in listing order.
std::vector<std::string> logRecordFiles(const Files& files);

}  // namespace tolmo
