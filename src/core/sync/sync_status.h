#pragma once
// What the sync area tells beside its three states: an offline sign, "all sent" with the time of
// the last pass that left nothing to send (kept in the data folder, so that it shows again on the
// next home screen), why a failed pass failed, and a busy sign while a link request is awaited.
// Each sign is a screen element whose label the home screen's texts give; this class only says
// which ones show.
#include <string>

#include "core/platform/files.h"
#include "core/platform/wall_clock.h"
#include "core/sync/sync_results.h"
#include "core/ui/node.h"

namespace tolmo {

class Screen;

// The element naming the reason of a failed pass: by what the first failure of the pass was, and
// whether the device was online when the pass ended.
const char* syncReasonOf(const RecordResult& failure, bool online);

// "yyyy-MM-dd HH:mm:ss.fff" as "dd/MM/yyyy HH:mm"; a shorter text is shown as it is.
std::string dayMonthYearTime(const std::string& timestamp);

class SyncStatus {
public:
    static constexpr const char* kLastSentPath = "/sync/last_sent.txt";

    SyncStatus(Screen& screen, Files* files, const WallClock* clock);

    void online(bool reachable);
    // A pass starts: the failure of the one before is forgotten.
    void passStarted();
    // Every report of a pass; the first failure is the one told.
    void reported(const RecordResult& result);
    // The last pass left nothing to send: now is when everything was last sent.
    void allSent();
    // Nothing waits, and nothing was sent now: the time kept stays the one told.
    void nothingWaiting() { allSent_ = true; }
    // Records wait to be sent: "all sent" no longer holds.
    void waiting();
    // The idle sync area, with "all sent" where it holds.
    void showIdle();
    void hideDone();
    void showReason();
    void linkAwaited(bool started);

    const std::string& lastSent() const { return lastSent_; }

private:
    Screen& screen_;
    Files* files_;
    const WallClock* clock_;
    Node* offlineSign_ = nullptr;
    Node* syncDone_ = nullptr;
    Node* syncDoneTime_ = nullptr;
    Node* syncBusy_ = nullptr;
    Node* syncRefusal_ = nullptr;
    bool online_ = true;
    bool allSent_ = false;
    int linksAwaited_ = 0;
    RecordResult failure_;
    std::string lastSent_;  // as the wall clock wrote it; empty while never known
};

}  // namespace tolmo
