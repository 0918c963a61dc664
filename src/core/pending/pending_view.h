#pragma once
// The pending records view of the home screen: opened from the activities panel's entry, it lists
// the execution-log records still on the device, oldest first, with their process, step, time,
// evidence files and state in the last synchronisation pass. It reads; it changes nothing. Its
// export button writes every record and evidence file into one archive in a folder the user picks.
//
// Nodes: btPending (textPendingEntry) in the activities panel; the overlay panelPending with
// titlePending, textPending, btClosePending, listPending (its rows, one per run, with the parts
// pendingProcess, pendingTime, pendingSteps, pendingEvidence and pendingState; tagged with the
// run's state, or "damaged" when a record file of it was set aside by the synchronisation; the
// runs the platform took follow the others under a row tagged "header" with its pendingHeader),
// noPending,
// btExportPending (textExportPending) and exportStatus; over it panelExportFolder with
// titleExportFolder, textExportFolder, textExportHere, btCloseExportFolder and exportFolder, the
// field the shell's folder picker types the chosen folder into.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/pending/pending_records.h"
#include "core/pending/pending_runs.h"
#include "core/platform/archive_writer.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/wall_clock.h"
#include "core/platform/worker.h"
#include "core/runtime/language.h"
#include "core/runtime/routine.h"
#include "core/sync/sync_results.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"
#include "core/ui/row_list.h"

namespace tolmo {

class Config;
class LogIndex;
class Screen;

// The view's nodes, added to the home screen.
void addPendingRecordsNodes(Screen& screen, Node& activities);

// What the pending list uses: the clock names an export; without `files` the list is empty,
// without `archives` there is no export; without `worker`, what takes long (ordering an export,
// the pass results' text) runs in the frame.
struct PendingPorts {
    Files* files = nullptr;
    ArchiveWriter* archives = nullptr;
    WallClock& wallClock;
    DiagnosticLog* log = nullptr;
    Worker* worker = nullptr;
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
    // The most record files read into the list in one frame, and the frame time it may take.
    static constexpr std::size_t kPageSize = 64;
    static constexpr double kSecondsPerFrame = 0.004;

    // The export button: the folder choice opens.
    void btExport();
    void closeFolderChoice();
    // Writes the archive into `folder` (an absolute path).
    void exportTo(const std::string& folder);
    bool exporting() const { return exporting_; }
    // The outcome of the last export, once it ended.
    const std::optional<ArchiveOutcome>& lastExport() const { return lastExport_; }

    // The records shown, in the list's order: a view of them, not a copy. Not a std::views adaptor:
    // clang 14 cannot compile the ranges of libstdc++ 12 (clang-tidy, the fuzz and tsan builds).
    class Rows {
        using Owned = std::vector<std::unique_ptr<PendingRecord>>;

    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = PendingRecord;
            using difference_type = std::ptrdiff_t;
            using pointer = const PendingRecord*;
            using reference = const PendingRecord&;

            Iterator() = default;
            explicit Iterator(Owned::const_iterator at) : at_(at) {}
            reference operator*() const { return **at_; }
            pointer operator->() const { return at_->get(); }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++at_;
                return before;
            }
            bool operator==(const Iterator&) const = default;

        private:
            Owned::const_iterator at_{};
        };

        explicit Rows(const Owned& rows) : rows_(&rows) {}
        std::size_t size() const { return rows_->size(); }
        bool empty() const { return rows_->empty(); }
        const PendingRecord& operator[](std::size_t i) const { return *(*rows_)[i]; }
        Iterator begin() const { return Iterator(rows_->begin()); }
        Iterator end() const { return Iterator(rows_->end()); }

    private:
        const Owned* rows_;
    };
    Rows rows() const { return Rows(rows_); }
    // The results the synchronisation's reports are kept in.
    SyncResults& results() { return results_; }
    // What the synchronisation reports into: the results, and the entry's count told again as
    // records go, so that a pass that leaves nothing says 0 at once.
    SyncResultSink& reports() { return reports_; }

    // The texts an item shows, in the session's language.
    std::string processText(const PendingRecord& r) const;
    std::string stepText(const PendingRecord& r) const;
    std::string timeText(const PendingRecord& r) const;
    std::string evidenceText(const PendingRecord& r) const;
    std::string stateText(const PendingRecord& r) const;
    static const char* stateName(RecordState state);

    // The texts of a run's row, in the session's language.
    std::string runProcessText(const PendingRun& run) const;
    std::string runTimeText(const PendingRun& run) const;
    std::string runStepsText(const PendingRun& run) const;
    std::string runEvidenceText(const PendingRun& run) const;
    std::string runStateText(const PendingRun& run) const;
    static const char* runStateName(PendingRunState state);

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
    Routine runExport(std::string folder, std::string archiveName);
    void exportEnded();
    void showExportOutcome(const ArchiveOutcome& outcome);
    void note(const std::string& line);
    Routine fill(std::uint64_t generation);
    std::vector<std::int32_t> unnamedProcesses(const std::vector<PendingRecord>& page);
    Routine readSavedNames(std::vector<std::int32_t> ids, std::uint64_t generation);
    // Puts a page of "/logs" rows in place; rows already shown of the runs the page changes, or
    // of the `named` processes whose saved name came, leave and come back in their new place.
    void placeLogRows(std::vector<PendingRecord> page, const std::set<std::int32_t>& named = {});
    void placeDamagedRows(std::vector<PendingRecord> page);
    std::size_t runOf(const std::string& logId);
    std::pair<std::string, std::string> runTimeAndName(const PendingRecord& r, std::size_t run);
    std::string resultText(bool damaged, const RecordResult& result) const;
    // The run `r` belongs to, among those listed (made when it is the first of its run).
    std::size_t cardOf(const PendingRecord& r);
    // The shown runs whose process no header names, of the `named` processes.
    void touchNamed(const std::set<std::int32_t>& named, std::set<std::size_t>& touched) const;
    // The `touched` runs leave the list and come back in their place; the sent runs' header
    // comes and goes with them.
    void placeCards(const std::set<std::size_t>& touched);
    bool cardBefore(std::size_t a, std::size_t b) const;
    ListRow makeCardRow(std::size_t card) const;
    void showFillState();
    std::vector<std::string> recordNames(bool damaged);

    Screen& screen_;
    PendingPorts ports_;
    const Config& session_;
    LogIndex* index_;
    SyncResults results_;
    class Reports : public SyncResultSink {
    public:
        explicit Reports(PendingRecordsView& view) : view_(view) {}
        void recordReported(const std::string& record, const RecordResult& result) override;
        void passEnded() override;

    private:
        PendingRecordsView& view_;
    };
    Reports reports_{*this};
    // Each record once; pages are merged into the list by moving pointers, not records.
    std::vector<std::unique_ptr<PendingRecord>> rows_;
    // The list being filled: rows_[0, logRows_) come from "/logs", in order; the damaged ones follow.
    std::uint64_t generation_ = 0;
    bool filling_ = false;
    std::size_t logRows_ = 0;
    // What a run's records tell for all of them: its name (from the header) and its latest time,
    // by the run's number; each log row's run number, beside it.
    std::map<std::string, std::size_t> runNumbers_;
    std::vector<std::pair<std::string, std::string>> runs_;
    std::vector<std::size_t> rowRuns_;
    // The runs listed, by number: what their records tell so far; the rows in the list's order
    // (run numbers, kSentHeader for the header of those the platform took).
    std::vector<PendingRun> cards_;
    std::map<std::string, std::size_t> cardOfLog_;
    std::vector<std::size_t> shownCards_;
    static constexpr std::size_t kSentHeader = static_cast<std::size_t>(-1);
    std::map<std::int32_t, std::string> savedNames_;  // process id -> its saved copy's name
    std::set<std::int32_t> namesAsked_;               // those read or being read
    int nameReads_ = 0;                               // readings of saved names under way
    // What each "/logs" record's file alone says: its time and process name.
    std::map<std::string, std::pair<std::string, std::string>> own_;
    bool exporting_ = false;
    std::optional<ArchiveOutcome> lastExport_;
};

}  // namespace tolmo
