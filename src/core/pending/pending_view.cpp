#include "core/pending/pending_view.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/log/log_index.h"
#include "core/pending/support_export.h"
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
// Natural size of an item, in canvas units.
constexpr double kItemWidth = 1440;
constexpr double kItemHeight = 360;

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

void setText(Node* node, std::string text) {
    if (node) node->text = std::move(text);
}

}  // namespace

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

    screen.addTemplate(kPendingItemTemplate, [] {
        auto item = std::make_unique<Node>("pendingItem");
        item->addTag(kPendingItemTag);
        item->width = kItemWidth;
        item->height = kItemHeight;
        item->interactable = false;
        for (const char* name : {"pendingProcess", "pendingStep", "pendingTime", "pendingEvidence", "pendingState"})
            item->add(name);
        return item;
    });
}

PendingRecordsView::PendingRecordsView(Screen& screen, PendingPorts ports, const Config& session, LogIndex* index)
    : screen_(screen), ports_(ports), session_(session), index_(index), results_(ports.files) {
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
    if (Node* field = screen.find("exportFolder")) field->onChange([this](Node& n) { exportTo(n.text); });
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
    const std::size_t waiting = index_         ? index_->recordCount()
                                : ports_.files ? logRecordFiles(*ports_.files).size()
                                               : 0;
    const std::size_t damaged = index_         ? index_->damagedCount()
                                : ports_.files ? damagedRecordFiles(*ports_.files).size()
                                               : 0;
    std::string entry = text(T::kEntry) + std::to_string(waiting + damaged);
    if (damaged > 0) entry += text(T::kEntryDamaged) + std::to_string(damaged);
    setText(entryText, std::move(entry));
}

void PendingRecordsView::open() {
    refresh();
    showPanel(screen_, panelPending);
}

void PendingRecordsView::close() {
    closeFolderChoice();
    // Whatever is still to read is not read.
    ++generation_;
    filling_ = false;
    startClosing(screen_, panelPending);
}

void PendingRecordsView::refresh() {
    ++generation_;
    rows_.clear();
    logRows_ = 0;
    runs_.clear();
    savedNames_.clear();
    own_.clear();
    countEntry();
    // Plain rows, with no players or handlers to end: they go at once.
    if (listPending)
        while (!listPending->children().empty()) listPending->detach(*listPending->children().back());
    filling_ = ports_.files != nullptr;
    showFillState();
    if (filling_) screen_.start(fill(generation_));
}

std::vector<std::string> PendingRecordsView::recordNames(bool damaged) {
    if (index_ && index_->ready()) return damaged ? index_->damagedNames() : index_->recordNames();
    return damaged ? damagedRecordFiles(*ports_.files) : logRecordFiles(*ports_.files);
}

Routine PendingRecordsView::fill(std::uint64_t generation) {
    std::size_t budget = kPageSize;  // files still to read this frame
    for (int part = 0; part < 2; ++part) {
        const bool damaged = part == 1;
        const std::string dir = damaged ? kDamagedLogsDir : kLogsDir;
        const std::vector<std::string> names = recordNames(damaged);
        for (std::size_t start = 0, end = 0; start < names.size(); start = end) {
            if (budget == 0) {
                co_await nextFrame();
                if (generation != generation_) co_return;
                budget = kPageSize;
            }
            end = std::min(names.size(), start + budget);
            budget -= end - start;
            std::vector<AsyncResult<Result<Bytes>>> reads;
            for (std::size_t i = start; i < end; ++i)
                reads.push_back(ports_.files->readAllSoon(dir + "/" + names[i], kMaxRecordFileBytes));
            std::vector<PendingRecord> page;
            for (std::size_t i = start; i < end; ++i) {
                AsyncResult<Result<Bytes>> read = std::move(reads[i - start]);
                Result<Bytes> bytes = co_await read;
                if (generation != generation_) co_return;
                // Gone since the names were taken (sent and deleted by a pass): not pending.
                if (!bytes && !ports_.files->exists(dir + "/" + names[i])) continue;
                page.push_back(decodePendingRecord(*ports_.files, names[i], damaged, bytes));
            }
            if (!damaged) {
                placeLogRows(std::move(page));
            } else {
                for (PendingRecord& r : page) {
                    rows_.push_back(std::move(r));
                    if (listPending) listPending->add(makeItem(rows_.back()));
                }
            }
            showFillState();
        }
    }
    filling_ = false;
    showFillState();
}

std::pair<std::string, std::string> PendingRecordsView::runTimeAndName(const PendingRecord& r) {
    const auto& [ownTime, ownName] = own_[r.file];
    const auto& [name, latest] = runs_[r.logId];
    std::pair<std::string, std::string> out{ownTime.empty() ? latest : ownTime, name};
    // The run's header names the process as it was run; else its saved copy, read once per id.
    if (name.empty()) {
        auto found = savedNames_.find(r.processId);
        if (found == savedNames_.end()) {
            Result<ProcessSave> copy = readRecordFile<ProcessSave>(*ports_.files, processRecordPath(r.processId));
            found = savedNames_.emplace(r.processId, copy ? orEmpty(copy->processName) : std::string{}).first;
        }
        out.second = found->second;
    }
    return out;
}

void PendingRecordsView::placeLogRows(std::vector<PendingRecord> page) {
    const auto& results = results_.all();
    std::set<std::string> changed;  // runs whose name or latest time the page changed
    for (PendingRecord& r : page) {
        if (auto it = results.find(r.file); it != results.end()) r.result = it->second;
        own_[r.file] = {r.time, r.processName};
        if (!r.readable) continue;
        auto& [name, latest] = runs_[r.logId];
        if (name.empty() && !r.processName.empty()) {
            name = r.processName;
            changed.insert(r.logId);
        }
        if (r.time > latest) {
            latest = r.time;
            changed.insert(r.logId);
        }
    }
    // Shown rows of those runs that now read otherwise leave the list and come back in their place.
    std::vector<PendingRecord> moving;
    if (!changed.empty()) {
        std::vector<bool> leaving(logRows_, false);
        for (std::size_t i = 0; i < logRows_; ++i) {
            PendingRecord& shown = rows_[i];
            if (!shown.readable || !changed.count(shown.logId)) continue;
            auto [time, name] = runTimeAndName(shown);
            if (time == shown.time && name == shown.processName) continue;
            shown.time = std::move(time);
            shown.processName = std::move(name);
            leaving[i] = true;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (i < logRows_ && leaving[i]) {
                moving.push_back(std::move(rows_[i]));
                continue;
            }
            if (kept != i) rows_[kept] = std::move(rows_[i]);
            ++kept;
        }
        rows_.resize(kept);
        if (listPending)
            for (std::size_t i = logRows_; i-- > 0;)
                if (leaving[i]) listPending->detach(*listPending->children()[i]);
        logRows_ -= moving.size();
    }
    for (PendingRecord& r : page) {
        if (r.readable) std::tie(r.time, r.processName) = runTimeAndName(r);
        moving.push_back(std::move(r));
    }
    std::sort(moving.begin(), moving.end(), pendingBefore);

    // One merge into the list; each new row's node then goes in at its final index, lowest first.
    std::vector<PendingRecord> merged;
    merged.reserve(rows_.size() + moving.size());
    std::vector<std::size_t> placed;
    auto a = rows_.begin();
    const auto aEnd = rows_.begin() + static_cast<std::ptrdiff_t>(logRows_);
    auto b = moving.begin();
    while (a != aEnd || b != moving.end()) {
        if (b != moving.end() && (a == aEnd || pendingBefore(*b, *a))) {
            placed.push_back(merged.size());
            merged.push_back(std::move(*b++));
        } else {
            merged.push_back(std::move(*a++));
        }
    }
    for (auto it = aEnd; it != rows_.end(); ++it) merged.push_back(std::move(*it));
    rows_ = std::move(merged);
    logRows_ += moving.size();
    if (listPending)
        for (std::size_t i : placed) listPending->add(makeItem(rows_[i]), i);
}

std::unique_ptr<Node> PendingRecordsView::makeItem(const PendingRecord& r) {
    std::unique_ptr<Node> item = screen_.copyTemplate(kPendingItemTemplate);
    item->addTag(r.damaged ? "damaged" : stateName(r.result.state));
    setText(item->find("pendingProcess"), processText(r));
    setText(item->find("pendingStep"), stepText(r));
    setText(item->find("pendingTime"), timeText(r));
    setText(item->find("pendingEvidence"), evidenceText(r));
    setText(item->find("pendingState"), stateText(r));
    return item;
}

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

std::string PendingRecordsView::processText(const PendingRecord& r) const {
    if (!r.readable) return text(T::kUnreadable);
    if (r.processName.empty()) return text(T::kProcess) + std::to_string(r.processId);
    return r.processName + " (" + std::to_string(r.processId) + ")";
}

std::string PendingRecordsView::stepText(const PendingRecord& r) const {
    if (!r.readable) return r.file;
    if (!r.stepName.empty()) return r.stepName;
    if (r.label == "Header") return text(T::kHeader);
    if (r.label == "Begin") return text(T::kBegin);
    if (r.label == "End") return text(T::kEnd);
    if (r.label == "Finish") return text(T::kFinish);
    return r.label;
}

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
    if (r.damaged) return text(T::kDamaged);
    switch (r.result.state) {
        case RecordState::Waiting:
            return text(T::kWaiting);
        case RecordState::Sent:
            return text(T::kSent);
        case RecordState::Refused:
            return r.result.description.empty() ? std::string(text(T::kRefusedBare))
                                                : text(T::kRefused) + r.result.description;
        case RecordState::Failed:
            break;
    }
    const Texts3* reason = &T::kUnclearAnswer;
    switch (r.result.failure) {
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
    if (exporting_) return;
    showPanel(screen_, panelExportFolder);
}

void PendingRecordsView::closeFolderChoice() {
    if (panelExportFolder && panelExportFolder->active) startClosing(screen_, panelExportFolder);
}

void PendingRecordsView::exportTo(const std::string& folder) {
    closeFolderChoice();
    if (exporting_ || folder.empty()) return;
    lastExport_.reset();
    // Every record as it is now, read at once: the archive needs them all.
    const std::vector<PendingRecord> records =
        ports_.files ? readPendingRecords(*ports_.files, results_.all()) : std::vector<PendingRecord>{};
    if (records.empty() || !ports_.files) {
        setShown(exportStatus, true);
        setText(exportStatus, text(T::kNothingToExport));
        return;
    }
    if (!ports_.archives) {
        showExportOutcome({ArchiveFailure::Other, {}, "no archive writer in this build", {}});
        return;
    }
    ArchiveRequest request =
        supportArchiveRequest(*ports_.files, records, folder, supportArchiveName(ports_.wallClock.now()));
    exporting_ = true;
    if (btExportPending) btExportPending->interactable = false;
    setShown(exportStatus, true);
    setText(exportStatus, text(T::kExporting));
    screen_.start(runExport(std::move(request)));
}

Routine PendingRecordsView::runExport(ArchiveRequest request) {
    note("export of " + std::to_string(request.entries.size()) + " files to " + request.folder);
    AsyncResult<ArchiveOutcome> written = ports_.archives->write(std::move(request));
    ArchiveOutcome outcome = co_await written;
    exporting_ = false;
    if (btExportPending) btExportPending->interactable = true;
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
    const Texts3* why = &T::kOtherFailure;
    if (outcome.failure == ArchiveFailure::NotWritable) why = &T::kFolderNotWritable;
    if (outcome.failure == ArchiveFailure::NoSpace) why = &T::kDiskFull;
    if (outcome.failure == ArchiveFailure::SourceUnreadable) why = &T::kSourceUnreadable;
    setText(exportStatus, text(T::kNotWritten) + std::string(text(*why)) + text(T::kKept));
}

}  // namespace tolmo
