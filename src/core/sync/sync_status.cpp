#include "core/sync/sync_status.h"

#include "core/ui/screen.h"

namespace tolmo {

namespace {

constexpr const char* kDir = "/sync";

// Every reason element, under the sync area's error element.
constexpr const char* kReasons[] = {"reasonOffline", "reasonNoAnswer",        "reasonRefused", "reasonUnclear",
                                    "reasonRecord",  "reasonEvidenceMissing", "reasonUpload"};

void shown(Node* node, bool on) {
    if (node) node->active = on;
}

}  // namespace

const char* syncReasonOf(const RecordResult& failure, bool online) {
    if (failure.state == RecordState::Refused) return "reasonRefused";
    switch (failure.failure) {
        case SyncFailure::UnclearAnswer:
            return "reasonUnclear";
        case SyncFailure::Unreadable:
        case SyncFailure::NotRewritten:
            return "reasonRecord";
        case SyncFailure::EvidenceMissing:
            return "reasonEvidenceMissing";
        case SyncFailure::UploadFailed:
            return "reasonUpload";
        case SyncFailure::NoAnswer:
        case SyncFailure::None:
            break;
    }
    return online ? "reasonNoAnswer" : "reasonOffline";
}

std::string dayMonthYearTime(const std::string& timestamp) {
    if (timestamp.size() < 16) return timestamp;
    return timestamp.substr(8, 2) + "/" + timestamp.substr(5, 2) + "/" + timestamp.substr(0, 4) + " " +
           timestamp.substr(11, 5);
}

SyncStatus::SyncStatus(Screen& screen, Files* files, const WallClock* clock)
    : screen_(screen), files_(files), clock_(clock) {
    offlineSign_ = screen.find("offlineSign");
    syncDone_ = screen.find("syncDone");
    syncDoneTime_ = screen.find("syncDoneTime");
    syncBusy_ = screen.find("syncBusy");
    syncRefusal_ = screen.find("syncRefusal");
    if (files_) {
        if (Result<Bytes> kept = files_->readAll(kLastSentPath)) lastSent_ = *kept;
    }
    if (syncDoneTime_) syncDoneTime_->text = dayMonthYearTime(lastSent_);
}

void SyncStatus::online(bool reachable) {
    online_ = reachable;
    shown(offlineSign_, !reachable);
}

void SyncStatus::passStarted() {
    failure_ = {};
}

void SyncStatus::reported(const RecordResult& result) {
    const bool failed = result.state == RecordState::Refused || result.state == RecordState::Failed;
    if (failed && failure_.state == RecordState::Waiting) failure_ = result;
}

void SyncStatus::allSent() {
    allSent_ = true;
    if (!clock_) return;
    lastSent_ = timestampText(clock_->now());
    if (syncDoneTime_) syncDoneTime_->text = dayMonthYearTime(lastSent_);
    // Off the frame; a time not kept only shows until the home screen is left.
    if (!files_ || (!files_->isDirectory(kDir) && !files_->createDirectory(kDir))) return;
    (void)files_->writeSoon(kLastSentPath, lastSent_);
}

void SyncStatus::waiting() {
    allSent_ = false;
}

void SyncStatus::showIdle() {
    shown(syncDone_, allSent_ && !lastSent_.empty());
}

void SyncStatus::hideDone() {
    shown(syncDone_, false);
}

void SyncStatus::showReason() {
    const std::string reason = syncReasonOf(failure_, online_);
    for (const char* name : kReasons) shown(screen_.find(name), reason == name);
    if (syncRefusal_) {
        syncRefusal_->text = failure_.description;
        syncRefusal_->active = reason == "reasonRefused" && !failure_.description.empty();
    }
}

void SyncStatus::linkAwaited(bool started) {
    linksAwaited_ += started ? 1 : -1;
    if (linksAwaited_ < 0) linksAwaited_ = 0;
    shown(syncBusy_, linksAwaited_ > 0);
}

}  // namespace tolmo
