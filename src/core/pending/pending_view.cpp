#include "core/pending/pending_view.h"

#include <utility>

#include "core/home/home_panels.h"
#include "core/log/log_index.h"
#include "core/pending/support_export.h"
#include "core/session/config.h"
#include "core/sync/sync_off_line.h"
#include "core/texts/pending_texts.h"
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

PendingRecordsView::PendingRecordsView(Screen& screen, Ports& ports, const Config& session, LogIndex* index)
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
    const std::size_t waiting = index_ ? index_->recordCount() : ports_.files ? logRecordFiles(*ports_.files).size() : 0;
    const std::size_t damaged =
        index_ ? index_->damagedCount() : ports_.files ? damagedRecordFiles(*ports_.files).size() : 0;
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
    startClosing(screen_, panelPending);
}

void PendingRecordsView::refresh() {
    rows_ = ports_.files ? readPendingRecords(*ports_.files, results_.all()) : std::vector<PendingRecord>{};
    countEntry();
    if (!listPending) return;
    // Plain rows, with no players or handlers to end: they go at once.
    while (!listPending->children().empty()) listPending->detach(*listPending->children().back());
    for (const PendingRecord& r : rows_) {
        std::unique_ptr<Node> item = screen_.copyTemplate(kPendingItemTemplate);
        item->addTag(r.damaged ? "damaged" : stateName(r.result.state));
        setText(item->find("pendingProcess"), processText(r));
        setText(item->find("pendingStep"), stepText(r));
        setText(item->find("pendingTime"), timeText(r));
        setText(item->find("pendingEvidence"), evidenceText(r));
        setText(item->find("pendingState"), stateText(r));
        listPending->add(std::move(item));
    }
    setShown(noPending, rows_.empty());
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
    refresh();
    if (rows_.empty() || !ports_.files) {
        setShown(exportStatus, true);
        setText(exportStatus, text(T::kNothingToExport));
        return;
    }
    if (!ports_.archives) {
        showExportOutcome({ArchiveFailure::Other, {}, "no archive writer in this build", {}});
        return;
    }
    ArchiveRequest request =
        supportArchiveRequest(*ports_.files, rows_, folder, supportArchiveName(wallNow(ports_.wallClock)));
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
