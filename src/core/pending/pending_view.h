#pragma once
// The pending records view of the home screen: opened from the activities panel's entry, it lists
// the execution-log records still on the device, oldest first, with their process, step, time,
// evidence files and state in the last synchronisation pass. It reads; it changes nothing. Its
// export button writes every record and evidence file into one archive in a folder the user picks.
//
// Nodes: btPending (textPendingEntry) in the activities panel; the overlay panelPending with
// titlePending, textPending, btClosePending, listPending (pendingItem copies: pendingProcess,
// pendingStep, pendingTime, pendingEvidence, pendingState; tagged with the state, or "damaged"
// for a record file the synchronisation set aside), noPending,
// btExportPending (textExportPending) and exportStatus; over it panelExportFolder with
// titleExportFolder, textExportFolder, textExportHere, btCloseExportFolder and exportFolder, the
// field the shell's folder picker types the chosen folder into.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/pending/pending_records.h"
#include "core/platform/archive_writer.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/wall_clock.h"
#include "core/runtime/language.h"
#include "core/runtime/routine.h"
#include "core/sync/sync_results.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Config;
class LogIndex;
class Screen;

inline constexpr const char* kPendingItemTemplate = "pendingItem";
inline constexpr const char* kPendingItemTag = "pendingItem";

// The view's nodes and its item template, added to the home screen.
void addPendingRecordsNodes(Screen& screen, Node& activities);

// What the pending list uses: the clock names an export; without `files` the list is empty,
// without `archives` there is no export.
struct PendingPorts {
    Files* files = nullptr;
    ArchiveWriter* archives = nullptr;
    WallClock& wallClock;
    DiagnosticLog* log = nullptr;
};

class PendingRecordsView : public Controller {
public:
    // With `index`, the entry's count and the listing come from it; without, from the folders.
    PendingRecordsView(Screen& screen, PendingPorts ports, const Config& session, LogIndex* index = nullptr);

    // The entry's count now and every 5 seconds.
    void Start() override;

    void open();
    void close();
    // Reads the records again and rebuilds the list: the first page of rows at once, the others
    // page by page in the following frames, each in its place.
    void refresh();
    // Whether rows are still being read into the list.
    bool filling() const { return filling_; }
    // The most record files read into the list in one frame.
    static constexpr std::size_t kPageSize = 64;

    // The export button: the folder choice opens.
    void btExport();
    void closeFolderChoice();
    // Writes the archive into `folder` (an absolute path).
    void exportTo(const std::string& folder);
    bool exporting() const { return exporting_; }
    // The outcome of the last export, once it ended.
    const std::optional<ArchiveOutcome>& lastExport() const { return lastExport_; }

    const std::vector<PendingRecord>& rows() const { return rows_; }
    // What the synchronisation reports into.
    SyncResults& results() { return results_; }

    // The texts an item shows, in the session's language.
    std::string processText(const PendingRecord& r) const;
    std::string stepText(const PendingRecord& r) const;
    std::string timeText(const PendingRecord& r) const;
    std::string evidenceText(const PendingRecord& r) const;
    std::string stateText(const PendingRecord& r) const;
    static const char* stateName(RecordState state);

    Node* panelPending = nullptr;
    Node* listPending = nullptr;
    Node* noPending = nullptr;
    Node* textPending = nullptr;
    Node* entryText = nullptr;
    Node* btExportPending = nullptr;
    Node* exportStatus = nullptr;
    Node* panelExportFolder = nullptr;

private:
    Language language() const;
    const char* text(const Texts3& t) const { return t.in(language()); }
    void setLabels();
    void countEntry();
    Routine countWhenListed();
    Routine runExport(ArchiveRequest request);
    void showExportOutcome(const ArchiveOutcome& outcome);
    void note(const std::string& line);
    Routine fill(std::uint64_t generation);
    void placeLogRows(std::vector<PendingRecord> page);
    std::pair<std::string, std::string> runTimeAndName(const PendingRecord& r);
    std::unique_ptr<Node> makeItem(const PendingRecord& r);
    void showFillState();
    std::vector<std::string> recordNames(bool damaged);

    Screen& screen_;
    PendingPorts ports_;
    const Config& session_;
    LogIndex* index_;
    SyncResults results_;
    std::vector<PendingRecord> rows_;
    // The list being filled: rows_[0, logRows_) come from "/logs", in order; the damaged ones follow.
    std::uint64_t generation_ = 0;
    bool filling_ = false;
    std::size_t logRows_ = 0;
    // What a run's records tell for all of them: its name (from the header) and its latest time.
    std::map<std::string, std::pair<std::string, std::string>> runs_;
    std::map<std::int32_t, std::string> savedNames_;  // process id -> its saved copy's name
    // What each "/logs" record's file alone says: its time and process name.
    std::map<std::string, std::pair<std::string, std::string>> own_;
    bool exporting_ = false;
    std::optional<ArchiveOutcome> lastExport_;
};

}  // namespace tolmo
