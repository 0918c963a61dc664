/*
 * Shows the pending records as one card per run, filled page by page so that a long list does not
 * hold up a frame. refresh clears the state and starts fill, which reads files ahead, decodes them
 * and hands pages to placeLogRows or placeDamagedRows; these keep the records in rows_ and have
 * placeCards change the list. refresh and close raise generation_, and a fill or name read that
 * wakes to another number leaves without touching anything. The export reads the folders anew and
 * does not use rows_.
 */
#include "core/pending/pending_view.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <tuple>
#include <utility>

#include "core/log/log_index.h"
#include "core/pending/support_export.h"
#include "core/records/process_summary.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/sync/sync_off_line.h"
#include "core/texts/pending_texts.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace T = pending_texts;

namespace {

constexpr double kClipLength = 0.3;
constexpr double kCountPeriod = 5.0;
// Record files asked ahead of the one being taken into the list.
constexpr std::size_t kReadsAhead = 128;
// Marks a row whose file could not be read and so belongs to no run; the largest size_t cannot be
// a real index.
constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);

// Adds a hidden panel. It is switched off when the close clip ends, not when closing starts, so
// that it stays visible while the clip plays.
Node& overlay(Node& root, const std::string& name) {
    Node& p = root.add(name);
    p.active = false;
    p.animator.setClipLength(kOpenClip, kClipLength);
    p.animator.setClipLength(kCloseClip, kClipLength);
    p.animator.onEnd([&p](const std::string& clip) {
        if (clip == kCloseClip) p.active = false;
    });
    return p;
}

// A node that was not found is passed over, so callers need not test for it.
void setText(Node* node, std::string text) {
    if (node) node->text = std::move(text);
}

}  // namespace

// Has to run before the PendingRecordsView is built: its constructor looks these nodes up by name,
// once, and binds its handlers to those it finds.
void addPendingRecordsNodes(Screen& screen, Node& activities) {
    activities.add("btPending").add("textPendingEntry");

    Node& root = screen.root();
    Node& panel = overlay(root, "panelPending");
    for (const char* name : {"titlePending", "textPending", "btClosePending", "listPending"}) panel.add(name);
    panel.add("noPending").active = false;
    panel.add("btExportPending").add("textExportPending");
    panel.add("exportStatus").active = false;

    Node& folder = overlay(root, "panelExportFolder");
    for (const char* name :
         {"titleExportFolder", "textExportFolder", "textExportHere", "btCloseExportFolder", "exportFolder"})
        folder.add(name);

    // A device may hold thousands: rows as data, not a node each.
    if (Node* list = panel.find("listPending")) list->rows = std::make_shared<RowList>();
}

// A node that is missing leaves a null pointer or an unbound click, and the methods allow for it.
// The handlers capture this, so the view must be alive whenever they can run.
PendingRecordsView::PendingRecordsView(Screen& screen, PendingPorts ports, const Config& session, LogIndex* index)
    : screen_(screen), ports_(ports), session_(session), index_(index), results_(ports.files, index, ports.worker) {
    panelPending = screen.find("panelPending");
    listPending = screen.find("listPending");
    noPending = screen.find("noPending");
    textPending = screen.find("textPending");
    entryText = screen.find("textPendingEntry");
    btExportPending = screen.find("btExportPending");
    exportStatus = screen.find("exportStatus");
    panelExportFolder = screen.find("panelExportFolder");

    const auto click = [&screen](const char* name, Node::ClickHandler fn) {
        if (Node* n = screen.find(name)) n->onClickTemplate(std::move(fn));
    };
    click("btPending", [this] { open(); });
    click("btClosePending", [this] { close(); });
    click("btExportPending", [this] { btExport(); });
    click("btCloseExportFolder", [this] { closeFolderChoice(); });
    // The choice of a folder arrives as a change of this field's text, which goes to exportTo as
    // the folder's path.
    if (Node* field = screen.find("exportFolder")) field->onChange([this](Node& n) { exportTo(n.text); });
    // Rows read before the last pass's results came show them once they are in.
    results_.whenLoaded([this] {
        // A closed panel can wait, since open refreshes anyway.
        if (panelPending && panelPending->active) refresh();
    });
}

Language PendingRecordsView::language() const {
    return languageOf(session_.language);
}

void PendingRecordsView::note(const std::string& line) {
    if (ports_.log) ports_.log->log("pending: " + line);
}

void PendingRecordsView::Start() {
    setLabels();
    countEntry();
    // The count above may come before the index is ready. This routine counts again as soon as it
    // is, instead of leaving the entry as it stands until the next periodic count.
    if (index_ && !index_->ready()) screen_.start(countWhenListed());
    screen_.every(Seconds{kCountPeriod}, [this] { countEntry(); });
}

Routine PendingRecordsView::countWhenListed() {
    while (!index_->ready()) co_await nextFrame();
    countEntry();
}

void PendingRecordsView::setLabels() {
    const std::pair<const char*, const Texts3*> labels[] = {
        {"titlePending", &T::kTitle},        {"noPending", &T::kNone},
        {"textExportPending", &T::kExport},  {"titleExportFolder", &T::kPickTitle},
        {"textExportFolder", &T::kPickText}, {"textExportHere", &T::kPickHere},
    };
    for (const auto& [name, t] : labels) setText(screen_.find(name), text(*t));
    setText(textPending, text(T::kIntro));
}

void PendingRecordsView::countEntry() {
    // The index is preferred; without one the folders themselves are listed, and without files
    // either the count is 0.
    const std::size_t waiting = index_         ? index_->recordCount()
                                : ports_.files ? logRecordFiles(*ports_.files).size()
                                               : 0;
    const std::size_t damaged = index_         ? index_->damagedCount()
                                : ports_.files ? damagedRecordFiles(*ports_.files).size()
                                               : 0;
    // The first number covers both folders: 3 waiting and 2 damaged give 5, followed by the
    // damaged text with 2. With none damaged that second part is left out.
    std::string entry = text(T::kEntry) + std::to_string(waiting + damaged);
    if (damaged > 0) entry += text(T::kEntryDamaged) + std::to_string(damaged);
    setText(entryText, std::move(entry));
}

// Passes the result on and counts again at once. Cards on show are not changed here; they take
// results up when a refresh places their records anew.
void PendingRecordsView::Reports::recordReported(const std::string& record, const RecordResult& result) {
    view_.results_.recordReported(record, result);
    view_.countEntry();
}

void PendingRecordsView::Reports::passEnded() {
    view_.results_.passEnded();
    view_.countEntry();
}

// Refreshing first empties what the last visit left, so the panel does not open on old cards. The
// new ones come in while it is open.
void PendingRecordsView::open() {
    refresh();
    showPanel(screen_, panelPending);
}

void PendingRecordsView::close() {
    closeFolderChoice();
    // Whatever is still to read is not read.
    ++generation_;
    // The abandoned fill returns without resetting this, so it is done here.
    filling_ = false;
    startClosing(screen_, panelPending);
}

// Starts from nothing. The generation goes up before the clearing, so that a fill or name read
// still asleep finds on waking that the state is no longer its own.
void PendingRecordsView::refresh() {
    ++generation_;
    rows_.clear();
    logRows_ = 0;
    runNumbers_.clear();
    runs_.clear();
    rowRuns_.clear();
    savedNames_.clear();
    namesAsked_.clear();
    // A name read of an earlier generation returns before its own decrement. Without this reset
    // the new fill would wait for it without end.
    nameReads_ = 0;
    own_.clear();
    cards_.clear();
    cardOfLog_.clear();
    shownCards_.clear();
    countEntry();
    if (listPending && listPending->rows) listPending->rows->clear();
    // Set before showFillState, or the line for an empty list would show while the files are still
    // being read. Without files there is nothing to read, and the line shows at once.
    filling_ = ports_.files != nullptr;
    showFillState();
    if (filling_) screen_.start(fill(generation_));
}

// Before the index is ready the names come from the folders, through ports_.files, which is
// dereferenced unchecked: callers must have made sure that it is set.
std::vector<std::string> PendingRecordsView::recordNames(bool damaged) {
    if (index_ && index_->ready()) return damaged ? index_->damagedNames() : index_->recordNames();
    return damaged ? damagedRecordFiles(*ports_.files) : logRecordFiles(*ports_.files);
}

// Takes the log folder first and the damaged one second, which puts damaged rows behind the
// others. Each turn of the inner loop does one thing: it places a page, lets the frame end, or
// takes one file. The reads in `ahead` are in the order of the names, from `next` up to `asked`,
// so bytes and names are matched by position alone.
Routine PendingRecordsView::fill(std::uint64_t generation) {
    Scheduler& frames = Scheduler::current();
    std::size_t inFrame = 0;  // files taken this frame
    double since = frames.now().count();
    for (int part = 0; part < 2; ++part) {
        const bool damaged = part == 1;
        const std::string folder = std::string(damaged ? kDamagedLogsDir : kLogsDir) + "/";
        const std::vector<std::string> names = recordNames(damaged);
        std::deque<AsyncResult<Result<Bytes>>> ahead;
        std::size_t asked = 0;
        std::size_t next = 0;
        std::vector<PendingRecord> page;
        // The second condition gives the last page its turn once the names have run out.
        while (next < names.size() || !page.empty()) {
            for (; asked < names.size() && asked < next + kReadsAhead; ++asked)
                ahead.push_back(ports_.files->readAllSoon(folder + names[asked], kMaxRecordFileBytes));
            const bool spent = inFrame >= kPageSize || frames.now().count() - since > kSecondsPerFrame;
            // front() is valid here: while a name is left to take, the loop above has asked for at
            // least that one. The answer is kept because after the await it could no longer be
            // had.
            const bool waiting = next < names.size() && !ahead.front().ready();
            // What is read goes into the list before the frame ends and before a read is waited for.
            if (!page.empty() && (spent || waiting || next == names.size())) {
                if (damaged) {
                    placeDamagedRows(std::move(page));
                } else {
                    // Rows of a run that no header names show their saved copy's name once it is read.
                    std::vector<std::int32_t> unnamed = unnamedProcesses(page);
                    if (!unnamed.empty()) screen_.start(readSavedNames(std::move(unnamed), generation));
                    placeLogRows(std::move(page));
                }
                // The page was moved from, and clear gives it a known empty state again. Placing
                // may have used up the frame's time, so the loop goes round and measures again
                // before taking another file.
                page.clear();
                showFillState();
                continue;
            }
            // The page is empty by now, so what this frame has read is in the list before the
            // routine sleeps.
            if (spent) {
                co_await nextFrame();
                // After a wait the generation is compared before a member is touched: a refresh or
                // close in the meantime means that the rows belong to another fill, or to none.
                if (generation != generation_) co_return;
                inFrame = 0;
                since = frames.now().count();
                continue;
            }
            AsyncResult<Result<Bytes>> read = std::move(ahead.front());
            ahead.pop_front();
            Result<Bytes> bytes = co_await read;
            if (generation != generation_) co_return;
            // The time spent waiting was not work of this routine, so the allowance starts afresh.
            if (waiting) {
                inFrame = 0;
                since = frames.now().count();
            }
            const std::string& name = names[next++];
            ++inFrame;
            // Gone since the names were taken (sent and deleted by a pass): not pending.
            if (!bytes && !ports_.files->exists(folder + name)) continue;
            // A file that is there but could not be read still gets a record, marked unreadable,
            // so that it is not missing from the view.
            page.push_back(decodePendingRecord(*ports_.files, name, damaged, bytes));
        }
    }
    // Name reads started by the last pages may still be under way. The fill counts as ended only
    // when they have put their names in.
    while (nameReads_ > 0) {
        co_await nextFrame();
        if (generation != generation_) co_return;
    }
    filling_ = false;
    showFillState();
}

// Picks the processes whose saved name has to be read: those of runs named neither on this page
// nor on an earlier one, and not yet asked for. If a page holds only the Finish record of a run of
// process 7, it returns 7; a later page with another unnamed run of process 7 returns nothing for
// it.
std::vector<std::int32_t> PendingRecordsView::unnamedProcesses(const std::vector<PendingRecord>& page) {
    std::set<std::string> named;  // runs this page names
    for (const PendingRecord& r : page)
        if (r.readable && !r.processName.empty()) named.insert(r.logId);
    std::set<std::int32_t> ids;
    for (const PendingRecord& r : page) {
        if (!r.readable || named.count(r.logId) || namesAsked_.count(r.processId)) continue;
        // The header may have come on an earlier page, in which case runs_ holds the name.
        auto run = runNumbers_.find(r.logId);
        if (run == runNumbers_.end() || runs_[run->second].first.empty()) ids.insert(r.processId);
    }
    // Marked when asked, not when answered, so that pages placed during the read do not ask again.
    namesAsked_.insert(ids.begin(), ids.end());
    return {ids.begin(), ids.end()};
}

// The names of saved processes, from their summaries, read off the frame; a process without a
// readable summary has its record read, off the frame too.
Routine PendingRecordsView::readSavedNames(std::vector<std::int32_t> ids, std::uint64_t generation) {
    // Tells fill that a read is still open; the matching decrement comes once the names are all
    // in.
    ++nameReads_;
    Files& files = *ports_.files;
    std::map<std::int32_t, std::string> names;
    std::vector<AsyncResult<Result<Bytes>>> summaries;
    summaries.reserve(ids.size());
    // All summaries are asked for before the first is awaited, so that the reads need not queue
    // one behind the other.
    for (std::int32_t id : ids) summaries.push_back(files.readAllSoon(processSummaryPath(id), kMaxSummaryBytes));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::int32_t id = ids[i];
        AsyncResult<Result<Bytes>> read = std::move(summaries[i]);
        Result<Bytes> bytes = co_await read;
        if (generation != generation_) co_return;
        if (bytes.ok()) {
            Result<ProcessSummary> summary = decodeSummary(*bytes);
            // The summary must name the process it was asked for. One with another id counts as
            // unreadable, and the full record is read instead.
            if (summary.ok() && summary->processId == id) {
                names[id] = summary->processName;
                continue;
            }
        }
        AsyncResult<Result<Bytes>> readRecord = files.readAllSoon(processRecordPath(id), kMaxRecordFileBytes);
        Result<Bytes> record = co_await readRecord;
        if (generation != generation_) co_return;
        Result<ProcessSave> copy =
            record.ok() ? decodeRecord<ProcessSave>(*record) : Result<ProcessSave>(fail("unread"));
        // An unreadable copy gives an empty name, for which the card falls back on the process
        // number.
        names[id] = copy ? orEmpty(copy->processName) : std::string{};
    }
    --nameReads_;
    std::set<std::int32_t> named;
    // The names go into savedNames_ before placeLogRows runs, because the rows and card texts are
    // looked up there. Ids with an empty name are not passed on, as they change no text.
    for (auto& [id, name] : names) {
        if (!name.empty()) named.insert(id);
        savedNames_[id] = std::move(name);
    }
    if (!named.empty()) {
        // With an empty page nothing is added: the call only renames the rows and cards of these
        // processes and puts them in their place.
        placeLogRows({}, named);
        showFillState();
    }
}

// Numbers the runs in the order they are met. runs_ grows together with the map, so a number
// handed out here is a valid index into it.
std::size_t PendingRecordsView::runOf(const std::string& logId) {
    auto [it, added] = runNumbers_.emplace(logId, runs_.size());
    if (added) runs_.emplace_back();
    return it->second;
}

// Starts from own_, what the file itself said, because a shown record may already carry a time of
// its run. An untimed Finish shown at 10:00 moves to 10:05 when that becomes the run's latest,
// while a record with its own 09:50 keeps it.
std::pair<std::string, std::string> PendingRecordsView::runTimeAndName(const PendingRecord& r, std::size_t run) {
    const auto& [ownTime, ownName] = own_[r.file];
    const auto& [name, latest] = runs_[run];
    std::pair<std::string, std::string> out{ownTime.empty() ? latest : ownTime, name};
    // The run's header names the process as it was run; else its saved copy.
    if (name.empty()) {
        auto found = savedNames_.find(r.processId);
        out.second = found == savedNames_.end() ? std::string{} : found->second;
    }
    return out;
}

// Merges a page into the log rows and keeps two rules: the first logRows_ entries of rows_ are in
// pendingBefore order with the damaged ones behind them, and rowRuns_ holds the run of each log
// row. A page can bring the name or a later time of a run already shown, so rows that now read
// otherwise are taken out and merged back with the new ones.
void PendingRecordsView::placeLogRows(std::vector<PendingRecord> page, const std::set<std::int32_t>& named) {
    const auto& results = results_.all();
    std::set<std::size_t> touched;  // the runs whose row the page changes
    touchNamed(named, touched);
    std::vector<std::size_t> pageRuns;
    // Sized for the runs known so far; a run first met on this page makes it grow below.
    std::vector<bool> changed(runs_.size(), false);  // runs whose name or latest time the page changed
    bool anyChanged = !named.empty();
    for (PendingRecord& r : page) {
        if (auto it = results.find(r.file); it != results.end()) r.result = it->second;
        // Kept before anything of the run is laid over the record, since runTimeAndName has to
        // tell the two apart later.
        own_[r.file] = {r.time, r.processName};
        // cardOf also counts the record into its card, so it is called once per record and after
        // the result is set, from which the card takes its state.
        touched.insert(cardOf(r));
        pageRuns.push_back(r.readable ? runOf(r.logId) : kNoRun);
        if (!r.readable) continue;
        const std::size_t run = pageRuns.back();
        if (run >= changed.size()) changed.resize(run + 1, false);
        auto& [name, latest] = runs_[run];
        // The first name found holds for the run; later ones do not replace it.
        if (name.empty() && !r.processName.empty()) {
            name = r.processName;
            changed[run] = anyChanged = true;
        }
        // An empty time sorts below any other text, so an untimed record leaves the latest alone.
        if (r.time > latest) {
            latest = r.time;
            changed[run] = anyChanged = true;
        }
    }
    // Shown rows of those runs that now read otherwise leave the list and come back in their place.
    std::vector<std::pair<std::unique_ptr<PendingRecord>, std::size_t>> moving;
    // If no run changed and no saved name came, no shown row can read otherwise, and the walk over
    // all of them is spared.
    if (anyChanged) {
        std::vector<std::size_t> leaving;
        for (std::size_t i = 0; i < logRows_; ++i) {
            const std::size_t run = rowRuns_[i];
            if (run == kNoRun) continue;
            PendingRecord& shown = *rows_[i];
            // A run that changed, or one that no header names, of a process whose saved name came.
            if (!changed[run] && !(runs_[run].first.empty() && named.count(shown.processId))) continue;
            auto [time, name] = runTimeAndName(shown, run);
            // A row with a time of its own often comes out the same although its run's latest
            // moved. It stays where it is.
            if (time == shown.time && name == shown.processName) continue;
            // This changes the key the rows are sorted by, so the row has to leave: the merge
            // below relies on the remaining rows being in order.
            shown.time = std::move(time);
            shown.processName = std::move(name);
            leaving.push_back(i);
        }
        if (!leaving.empty()) {
            // Closes the gaps in one pass; `leaving` is ascending, so `l` walks along with it. Of
            // five rows with 1 and 3 leaving, row 2 moves to 1 and row 4 to 2, and kept ends at 3.
            std::size_t kept = 0;
            for (std::size_t i = 0, l = 0; i < rows_.size(); ++i) {
                if (l < leaving.size() && leaving[l] == i) {
                    moving.emplace_back(std::move(rows_[i]), rowRuns_[i]);
                    ++l;
                    continue;
                }
                if (kept != i) {
                    rows_[kept] = std::move(rows_[i]);
                    // Damaged rows slide down too, but they have no entry in rowRuns_.
                    if (i < logRows_) rowRuns_[kept] = rowRuns_[i];
                }
                ++kept;
            }
            rows_.resize(kept);
            logRows_ -= leaving.size();
            rowRuns_.resize(logRows_);
        }
    }
    for (std::size_t k = 0; k < page.size(); ++k) {
        PendingRecord& r = page[k];
        // Done in a second pass because a run's name and latest time are settled only when the
        // whole page has been seen.
        if (r.readable) std::tie(r.time, r.processName) = runTimeAndName(r, pageRuns[k]);
        moving.emplace_back(std::make_unique<PendingRecord>(std::move(r)), pageRuns[k]);
    }
    // The file name breaks the last tie, so a sort that is not stable still gives a fixed order.
    std::sort(moving.begin(), moving.end(),
              [](const auto& a, const auto& b) { return pendingBefore(*a.first, *b.first); });

    // One merge into the records, oldest first.
    std::vector<std::unique_ptr<PendingRecord>> merged;
    // Grows in step with `merged`, so that each log row keeps its run.
    std::vector<std::size_t> mergedRuns;
    merged.reserve(rows_.size() + moving.size());
    mergedRuns.reserve(logRows_ + moving.size());
    std::size_t a = 0;
    auto b = moving.begin();
    while (a < logRows_ || b != moving.end()) {
        if (b != moving.end() && (a == logRows_ || pendingBefore(*b->first, *rows_[a]))) {
            mergedRuns.push_back(b->second);
            merged.push_back(std::move(b->first));
            ++b;
        } else {
            mergedRuns.push_back(rowRuns_[a]);
            merged.push_back(std::move(rows_[a++]));
        }
    }
    // The damaged rows follow unsorted, behind the log rows.
    for (std::size_t i = logRows_; i < rows_.size(); ++i) merged.push_back(std::move(rows_[i]));
    rows_ = std::move(merged);
    rowRuns_ = std::move(mergedRuns);
    // Only the pointers inside `moving` were moved away, so its size still counts the rows placed.
    logRows_ += moving.size();
    placeCards(touched);
}

// Damaged rows are appended as read, with no result and no name or time of the run, and logRows_
// is left alone, which is what sets them apart. A readable one whose log id has a card already
// counts into it and turns that run's state to damaged.
void PendingRecordsView::placeDamagedRows(std::vector<PendingRecord> page) {
    std::set<std::size_t> touched;
    for (PendingRecord& r : page) {
        touched.insert(cardOf(r));
        rows_.push_back(std::make_unique<PendingRecord>(std::move(r)));
    }
    placeCards(touched);
}

// ---- the runs ----

std::size_t PendingRecordsView::cardOf(const PendingRecord& r) {
    std::size_t card = cards_.size();
    // A record that names no run is a run of its own.
    if (r.readable && !r.logId.empty()) card = cardOfLog_.emplace(r.logId, cards_.size()).first->second;
    // The number equals the size both for a new log id and for a record without one; either way a
    // card is added.
    if (card == cards_.size()) cards_.emplace_back();
    // This can change the card's state and first time, by which the cards are sorted, so the
    // caller has to pass the number on to placeCards.
    addToRun(cards_[card], r);
    return card;
}

// Adds the cards that will now show a saved name. Cards with a name from their header are left
// out, because the header's name goes before the saved one.
void PendingRecordsView::touchNamed(const std::set<std::int32_t>& named, std::set<std::size_t>& touched) const {
    if (named.empty()) return;
    for (std::size_t c = 0; c < cards_.size(); ++c)
        if (cards_[c].readable && cards_[c].processName.empty() && named.count(cards_[c].processId)) touched.insert(c);
}

bool PendingRecordsView::cardBefore(std::size_t a, std::size_t b) const {
    // The runs still waiting, then the header, then the runs the platform took.
    const auto section = [this](std::size_t c) {
        if (c == kSentHeader) return 1;
        return cards_[c].state == PendingRunState::Sent ? 2 : 0;
    };
    const int sa = section(a), sb = section(b);
    // Two headers compare as equal, as a sort order demands. Returning here also keeps kSentHeader
    // from being used as an index into cards_ below.
    if (sa != sb || sa == 1) return sa < sb;
    const PendingRun& x = cards_[a];
    const PendingRun& y = cards_[b];
    // Oldest first, those without a time last.
    const bool xUntimed = x.firstTime.empty(), yUntimed = y.firstTime.empty();
    return std::tie(xUntimed, x.firstTime, x.logId, x.file) < std::tie(yUntimed, y.firstTime, y.logId, y.file);
}

// Takes the touched cards out of the list and puts them back, with rows made anew, where they now
// belong. The others keep their row and their order, since their sort keys did not change; a
// changed card left out of `touched` would break the merge.
void PendingRecordsView::placeCards(const std::set<std::size_t>& touched) {
    if (touched.empty()) return;
    const auto sent = [this](std::size_t c) { return c != kSentHeader && cards_[c].state == PendingRunState::Sent; };
    bool anySent = false;
    // One sent run is enough to need the header. Touched cards count by their new state, whether
    // shown yet or not; the loop after this one looks at the rest.
    for (std::size_t c : touched) anySent = anySent || sent(c);
    for (std::size_t i = 0; i < shownCards_.size() && !anySent; ++i)
        anySent = !touched.count(shownCards_[i]) && sent(shownCards_[i]);

    std::vector<std::size_t> leaving;
    std::vector<std::size_t> kept;
    bool headerShown = false;
    for (std::size_t i = 0; i < shownCards_.size(); ++i) {
        const std::size_t c = shownCards_[i];
        headerShown = headerShown || c == kSentHeader;
        // The header leaves when no sent run remains. A card leaves when it is touched, even if it
        // comes back to the same place, because its texts may differ.
        if (c == kSentHeader ? !anySent : touched.count(c) > 0)
            leaving.push_back(i);
        else
            kept.push_back(c);
    }
    std::vector<std::size_t> moving(touched.begin(), touched.end());
    if (anySent && !headerShown) moving.push_back(kSentHeader);
    std::sort(moving.begin(), moving.end(), [this](std::size_t a, std::size_t b) { return cardBefore(a, b); });

    std::vector<std::size_t> merged;
    merged.reserve(kept.size() + moving.size());
    std::vector<std::pair<std::size_t, ListRow>> placed;
    std::size_t a = 0;
    auto b = moving.begin();
    while (a < kept.size() || b != moving.end()) {
        if (b != moving.end() && (a == kept.size() || cardBefore(*b, kept[a]))) {
            // merged.size() is the row's place in the finished list: with A and C kept and B
            // between them, B is placed at 1.
            placed.emplace_back(merged.size(), makeCardRow(*b));
            merged.push_back(*b++);
        } else {
            merged.push_back(kept[a++]);
        }
    }
    shownCards_ = std::move(merged);
    if (listPending && listPending->rows) {
        // The removal has to come first. `leaving` holds positions in the list as it was, `placed`
        // positions in the list as it will be, which are right only when the old rows are gone.
        listPending->rows->remove(leaving);
        listPending->rows->insert(std::move(placed));
    }
}

ListRow PendingRecordsView::makeCardRow(std::size_t card) const {
    ListRow row;
    // The header has no card behind it, so it is dealt with before cards_ is indexed.
    if (card == kSentHeader) {
        row.tags.emplace_back("header");
        row.texts = {{"pendingHeader", text(T::kSentHeader)}};
        return row;
    }
    const PendingRun& run = cards_[card];
    row.tags.emplace_back(runStateName(run.state));
    row.texts = {{"pendingProcess", runProcessText(run)},
                 {"pendingTime", runTimeText(run)},
                 {"pendingSteps", runStepsText(run)},
                 {"pendingEvidence", runEvidenceText(run)},
                 {"pendingState", runStateText(run)}};
    return row;
}

const char* PendingRecordsView::runStateName(PendingRunState state) {
    switch (state) {
        case PendingRunState::Damaged:
            return "damaged";
        case PendingRunState::Refused:
            return "refused";
        case PendingRunState::Failed:
            return "failed";
        case PendingRunState::Sent:
            return "sent";
        case PendingRunState::Waiting:
            break;
    }
    return "waiting";
}

// Falls back in steps: the header's name, the saved copy's, then the bare number. A run of process
// 7 named Pump reads "Pump (7)".
std::string PendingRecordsView::runProcessText(const PendingRun& run) const {
    if (!run.readable) return text(T::kUnreadable);
    std::string name = run.processName;
    // The run's header names the process as it was run; else its saved copy.
    if (name.empty())
        if (auto found = savedNames_.find(run.processId); found != savedNames_.end()) name = found->second;
    if (name.empty()) return text(T::kProcess) + std::to_string(run.processId);
    return name + " (" + std::to_string(run.processId) + ")";
}

// Formats firstTime here because `start` is filled only by groupPendingRuns, and the cards are
// built through addToRun alone.
std::string PendingRecordsView::runTimeText(const PendingRun& run) const {
    if (run.firstTime.empty()) return text(T::kNoTime);
    return text(T::kStarted) + dayMonthYearTime(run.firstTime);
}

// An unreadable run has no steps to count, so the file name takes their place and tells one such
// card from another.
std::string PendingRecordsView::runStepsText(const PendingRun& run) const {
    if (!run.readable) return run.file;
    if (run.steps == 1) return text(T::kOneStep);
    return std::to_string(run.steps) + text(T::kSteps);
}

std::string PendingRecordsView::runEvidenceText(const PendingRun& run) const {
    const std::size_t n = run.evidenceFiles;
    if (n == 0) return text(T::kNoEvidence);
    if (n == 1) return text(T::kOneEvidence);
    return std::to_string(n) + text(T::kEvidences);
}

std::string PendingRecordsView::runStateText(const PendingRun& run) const {
    switch (run.state) {
        case PendingRunState::Damaged:
            return text(T::kDamaged);
        case PendingRunState::Sent:
            return text(T::kSent);
        case PendingRunState::Waiting:
            return text(T::kWaiting);
        case PendingRunState::Refused:
        case PendingRunState::Failed:
            break;
    }
    // Only refused and failed runs get here, whose words are in the result. Damaged was answered
    // above, hence the false.
    return resultText(false, run.result);
}

// An empty list may just mean that nothing has been read yet, so the line for it waits until the
// fill is over. The export button appears with the first record.
void PendingRecordsView::showFillState() {
    setShown(noPending, rows_.empty() && !filling_);
    setShown(btExportPending, !rows_.empty());
}

// ---- texts of an item ----

const char* PendingRecordsView::stateName(RecordState state) {
    switch (state) {
        case RecordState::Sent:
            return "sent";
        case RecordState::Refused:
            return "refused";
        case RecordState::Failed:
            return "failed";
        case RecordState::Waiting:
            break;
    }
    return "waiting";
}

// Unlike runProcessText this looks up no saved copy, as placeLogRows has already laid that name
// over the record.
std::string PendingRecordsView::processText(const PendingRecord& r) const {
    if (!r.readable) return text(T::kUnreadable);
    if (r.processName.empty()) return text(T::kProcess) + std::to_string(r.processId);
    return r.processName + " (" + std::to_string(r.processId) + ")";
}

// The step's own name goes first, then a text for the known labels; a label not listed here is
// shown as it stands.
std::string PendingRecordsView::stepText(const PendingRecord& r) const {
    if (!r.readable) return r.file;
    if (!r.stepName.empty()) return r.stepName;
    if (r.label == "Header") return text(T::kHeader);
    if (r.label == "Begin") return text(T::kBegin);
    if (r.label == "End") return text(T::kEnd);
    if (r.label == "Finish") return text(T::kFinish);
    return r.label;
}

// The format "yyyy-MM-dd HH:mm:ss" has 19 characters, and a shorter time comes back whole.
std::string PendingRecordsView::timeText(const PendingRecord& r) const {
    // To the second: the milliseconds tell a technician nothing.
    return r.time.empty() ? std::string(text(T::kNoTime)) : r.time.substr(0, 19);
}

std::string PendingRecordsView::evidenceText(const PendingRecord& r) const {
    const std::size_t n = r.evidenceFiles.size();
    if (n == 0) return text(T::kNoEvidence);
    if (n == 1) return text(T::kOneEvidence);
    return std::to_string(n) + text(T::kEvidences);
}

std::string PendingRecordsView::stateText(const PendingRecord& r) const {
    return resultText(r.damaged, r.result);
}

// Damaged goes before whatever the result says. Only Failed gets past the first switch; the second
// then picks its reason, and UnclearAnswer and None keep the one set beforehand.
std::string PendingRecordsView::resultText(bool damaged, const RecordResult& result) const {
    if (damaged) return text(T::kDamaged);
    switch (result.state) {
        case RecordState::Waiting:
            return text(T::kWaiting);
        case RecordState::Sent:
            return text(T::kSent);
        case RecordState::Refused:
            return result.description.empty() ? std::string(text(T::kRefusedBare))
                                              : text(T::kRefused) + result.description;
        case RecordState::Failed:
            break;
    }
    const Texts3* reason = &T::kUnclearAnswer;
    switch (result.failure) {
        case SyncFailure::NoAnswer:
            reason = &T::kNoAnswer;
            break;
        case SyncFailure::Unreadable:
            reason = &T::kRecordUnreadable;
            break;
        case SyncFailure::EvidenceMissing:
            reason = &T::kEvidenceMissing;
            break;
        case SyncFailure::UploadFailed:
            reason = &T::kUploadFailed;
            break;
        case SyncFailure::NotRewritten:
            reason = &T::kNotRewritten;
            break;
        case SyncFailure::UnclearAnswer:
        case SyncFailure::None:
            break;
    }
    return text(T::kFailed) + std::string(text(*reason));
}

// ---- the export ----

void PendingRecordsView::btExport() {
    // One export at a time. exportTo tests again, since it is reached through the folder field and
    // not through this method.
    if (exporting_) return;
    showPanel(screen_, panelExportFolder);
}

// close and exportTo call this whether or not the panel is open; the test keeps the close clip
// from starting on a hidden one.
void PendingRecordsView::closeFolderChoice() {
    if (panelExportFolder && panelExportFolder->active) startClosing(screen_, panelExportFolder);
}

// An empty folder counts as no choice: the panel closes and nothing else changes, so the outcome
// of the last export stays.
void PendingRecordsView::exportTo(const std::string& folder) {
    closeFolderChoice();
    if (exporting_ || folder.empty()) return;
    // Cleared so that the outcome of an earlier export is not taken for this one's while it runs.
    lastExport_.reset();
    if (!ports_.files) {
        setShown(exportStatus, true);
        setText(exportStatus, text(T::kNothingToExport));
        return;
    }
    // Stays set until exportEnded. Each way out of runExport has to call that, or the button would
    // stay disabled and later exports would be turned away.
    exporting_ = true;
    if (btExportPending) btExportPending->interactable = false;
    setShown(exportStatus, true);
    setText(exportStatus, text(T::kExporting));
    // The archive's name is fixed now, from the time the export was asked for, not when the
    // reading is done.
    screen_.start(runExport(folder, supportArchiveName(ports_.wallClock.now())));
}

void PendingRecordsView::exportEnded() {
    exporting_ = false;
    if (btExportPending) btExportPending->interactable = true;
}

// Does not look at generation_, so closing or refreshing the view does not stop it. That is why it
// gathers lists of its own.
Routine PendingRecordsView::runExport(std::string folder, std::string archiveName) {
    // Every record as it is now, read off the frame a bounded number a frame: the archive needs
    // them all, in the view's order.
    Files& files = *ports_.files;
    Scheduler& frames = Scheduler::current();
    std::size_t inFrame = 0;
    double since = frames.now().count();
    // Two lists, because only the log records are sorted; the damaged ones follow as read.
    std::vector<PendingRecord> logs;
    std::vector<PendingRecord> damagedOnes;
    for (int part = 0; part < 2; ++part) {
        const bool damaged = part == 1;
        const std::string dir = damaged ? kDamagedLogsDir : kLogsDir;
        const std::vector<std::string> names = recordNames(damaged);
        std::deque<AsyncResult<Result<Bytes>>> ahead;
        std::size_t asked = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (; asked < names.size() && asked < i + kReadsAhead; ++asked)
                ahead.push_back(files.readAllSoon(dir + "/" + names[asked], kMaxRecordFileBytes));
            if (inFrame >= kPageSize || frames.now().count() - since > kSecondsPerFrame) {
                co_await nextFrame();
                inFrame = 0;
                since = frames.now().count();
            }
            AsyncResult<Result<Bytes>> read = std::move(ahead.front());
            ahead.pop_front();
            // Has to be asked before the await; afterwards it would not tell whether the routine
            // had slept and may start a fresh allowance.
            const bool waited = !read.ready();
            Result<Bytes> bytes = co_await read;
            if (waited) {
                inFrame = 0;
                since = frames.now().count();
            }
            ++inFrame;
            // A file gone since the names were taken is left out. One that is there but cannot be
            // read stays in, as an unreadable record.
            if (!bytes && !files.exists(dir + "/" + names[i])) continue;
            (damaged ? damagedOnes : logs).push_back(decodePendingRecord(files, names[i], damaged, bytes));
        }
    }
    if (logs.empty() && damagedOnes.empty()) {
        exportEnded();
        setText(exportStatus, text(T::kNothingToExport));
        co_return;
    }
    if (!ports_.archives) {
        exportEnded();
        showExportOutcome({ArchiveFailure::Other, {}, "no archive writer in this build", {}});
        co_return;
    }
    AsyncResult<DirListing> listing = files.listSoon(kEvidencesDir);
    DirListing evidences = co_await listing;
    // Sorting thousands of records takes longer than a frame.
    AsyncResult<ArchiveRequest> made =
        offFrame<ArchiveRequest>(ports_.worker, [logs = std::move(logs), damagedOnes = std::move(damagedOnes),
                                                 names = std::move(evidences.files), folder = std::move(folder),
                                                 archiveName = std::move(archiveName)]() mutable {
            // This runs off the frame, so what it needs was moved into the lambda and no member of
            // the view is used. Sorting comes before the damaged records are added: it fills in
            // missing times, and they are to stay last.
            sortPendingRecords(logs);
            logs.insert(logs.end(), std::make_move_iterator(damagedOnes.begin()),
                        std::make_move_iterator(damagedOnes.end()));
            return supportArchiveRequest(logs, names, folder, archiveName);
        });
    ArchiveRequest request = co_await made;
    // Noted now because the request is moved away on the next line.
    note("export of " + std::to_string(request.entries.size()) + " files to " + request.folder);
    AsyncResult<ArchiveOutcome> written = ports_.archives->write(std::move(request));
    ArchiveOutcome outcome = co_await written;
    exportEnded();
    showExportOutcome(outcome);
}

void PendingRecordsView::showExportOutcome(const ArchiveOutcome& outcome) {
    lastExport_ = outcome;
    setShown(exportStatus, true);
    if (outcome.ok()) {
        note("archive written: " + outcome.path);
        setText(exportStatus, text(T::kExported) + outcome.path);
        return;
    }
    note("archive not written: " + outcome.detail);
    // A failure without a text of its own keeps this general one. The detail goes to the log and
    // not to the screen.
    const Texts3* why = &T::kOtherFailure;
    if (outcome.failure == ArchiveFailure::NotWritable) why = &T::kFolderNotWritable;
    if (outcome.failure == ArchiveFailure::NoSpace) why = &T::kDiskFull;
    if (outcome.failure == ArchiveFailure::SourceUnreadable) why = &T::kSourceUnreadable;
    setText(exportStatus, text(T::kNotWritten) + std::string(text(*why)) + text(T::kKept));
}

}  // namespace tolmo
