// HomeButtons: the saved-process lists to execute and to delete, their filters and the deletion
// of a saved process.
#include <cctype>
#include <deque>
#include <set>
#include <string_view>

#include "core/home/home_buttons.h"
#include "core/records/process_summary.h"
#include "core/records/record_files.h"
#include "core/runtime/decimal.h"
#include "core/runtime/language.h"
#include "core/runtime/time_text.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/texts/home_texts.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// From the delete confirmation's Yes to the activities panel.
constexpr double kAfterDeleteWait = 0.3;
// Summaries asked ahead of the item being added, and what one frame of a list's building takes.
constexpr std::size_t kSummariesAhead = 32;
// Whichever limit is reached first ends the frame's share: 64 items or 0.004 s. At 60 Hz, 4 ms is
// about a quarter of a frame.
constexpr int kItemsPerFrame = 64;
constexpr double kListSecondsPerFrame = 0.004;

}  // namespace

// The summary of a saved process, read off the frame; without a readable one, its record, read
// off the frame too, and the summary made from it.
Routine HomeButtons::readSummary(std::int32_t id, std::string recordFile, bool hasSummary,
                                 AsyncPromise<Result<ProcessSummary>> out) {
    // buildSavedList starts this only for names it listed through ports_.files, so the pointer is
    // set here.
    Files& files = *ports_.files;
    if (hasSummary) {
        AsyncResult<Result<Bytes>> read = files.readAllSoon(processSummaryPath(id), kMaxSummaryBytes);
        Result<Bytes> bytes = co_await read;
        if (bytes.ok()) {
            Result<ProcessSummary> summary = decodeSummary(*bytes);
            // A summary that decodes but carries another process's id counts as unreadable, so a
            // misplaced file can't put a wrong name on the list.
            if (summary.ok() && summary->processId == id) {
                out.set(std::move(summary));
                co_return;
            }
        }
        note("summary of saved process " + std::to_string(id) + " unreadable: its record is read");
    }
    // Read by the name the folder gave, whatever the case of its extension.
    AsyncResult<Result<Bytes>> read =
        files.readAllSoon(std::string(kProcessDir) + "/" + recordFile, kMaxRecordFileBytes);
    Result<Bytes> bytes = co_await read;
    if (!bytes.ok()) {
        out.set(fail(bytes.error()));
        co_return;
    }
    Result<ProcessSave> saved = decodeRecord<ProcessSave>(*bytes);
    if (!saved.ok()) {
        out.set(fail(saved.error()));
        co_return;
    }
    ProcessSummary summary = summaryOf(*saved);
    // The summary is encoded before it is moved into the promise below. Its write runs on its own,
    // so the waiting list gets the item without waiting for the disk.
    screen_.start(keepSummary(id, encodeSummary(summary)));
    out.set(std::move(summary));
}

// A failed write is only noted: the list does without the file, because readSummary falls back on
// the record when the summary is absent or unreadable.
Routine HomeButtons::keepSummary(std::int32_t id, Bytes summary) {
    AsyncResult<Status> write = ports_.files->writeSoon(processSummaryPath(id), std::move(summary));
    Status written = co_await write;
    if (!written.ok())
        note("summary of saved process " + std::to_string(id) +
             " not written, made again next time: " + written.error());
}

// Writes a summary for the records that have none beside them, one record at a time. The names
// come from a listing taken before the clean-up, so a file gone since then fails its read and is
// passed over.
Routine HomeButtons::makeMissingSummaries() {
    Files& files = *ports_.files;
    if (!files.isDirectory(kProcessDir)) co_return;
    AsyncResult<DirListing> listing = files.listSoon(kProcessDir);
    DirListing found = co_await listing;
    // A process whose media walk was cut short by the app's end is not offered as saved.
    for (std::int32_t id : removeUnfinishedDownloads(files, found.files))
        note("unfinished download of process " + std::to_string(id) + " removed");
    const std::set<std::string> names(found.files.begin(), found.files.end());
    for (const std::string& name : found.files) {
        if (!isRecordFileName(name)) continue;
        // The id is the file name without its extension: "42" plus kRecordExtension gives 42,
        // whose summary is looked for as "42" plus kSummaryExtension.
        const std::optional<std::int32_t> id =
            parseInt32(name.substr(0, name.size() - std::string_view(kRecordExtension).size()));
        if (!id || names.count(std::to_string(*id) + kSummaryExtension) > 0) continue;
        AsyncResult<Result<Bytes>> read = files.readAllSoon(std::string(kProcessDir) + "/" + name, kMaxRecordFileBytes);
        Result<Bytes> bytes = co_await read;
        // A process deleted or saved again meanwhile has its own summary, or none to make.
        if (!bytes.ok() || files.exists(processSummaryPath(*id))) continue;
        Result<ProcessSave> saved = decodeRecord<ProcessSave>(*bytes);
        // The id inside the record must match the file name; otherwise the summary would describe
        // another process and readSummary would reject it.
        if (saved.ok() && saved->processId == *id) screen_.start(keepSummary(*id, encodeSummary(summaryOf(*saved))));
        // Gives the frame back after a record is decoded, so a folder full of records is spread
        // over many frames.
        co_await nextFrame();
    }
}

// Fills one of the two lists and shows its panel. The generation is copied at the start and
// compared after each wait; a different value means this build is out of date, and it returns
// before touching nodes or id lists that a newer build may be using.
Routine HomeButtons::buildSavedList(SavedList which) {
    const int generation = listGeneration_;
    ListNodes& n = nodesOf(which);
    // Both id lists are shared by the execute and the delete list, so they describe only the list
    // built last. The filter marks go off with them, as a new list starts unfiltered.
    maintenanceList.clear();
    inspectionList.clear();
    setShown(n.maintenanceMark, false);
    setShown(n.inspectionMark, false);

    bool any = false;
    Files* files = ports_.files;
    std::vector<std::pair<std::string, std::int32_t>> saved;  // file name, process id
    std::set<std::string> names;
    if (files && files->isDirectory(kProcessDir)) {
        AsyncResult<DirListing> listing = files->listSoon(kProcessDir);
        DirListing found = co_await listing;
        if (generation != listGeneration_) co_return;
        // Summaries and download marks go into the set along with the records, so the checks below
        // need no further disk access for each process.
        names.insert(found.files.begin(), found.files.end());
        for (const std::string& name : found.files) {
            if (!isRecordFileName(name)) continue;
            const std::optional<std::int32_t> id =
                parseInt32(name.substr(0, name.size() - std::string_view(kRecordExtension).size()));
            if (!id) {
                note("saved process file " + name + " is not named by a process id");
                continue;
            }
            // Still marked: the start's clean-up is about to remove it.
            if (names.count(downloadMarkName(*id))) continue;
            saved.emplace_back(name, *id);
        }
    }
    // Read ahead a few at a time; a frame takes what is there and lets the frame go on.
    std::deque<AsyncResult<Result<ProcessSummary>>> ahead;
    std::size_t asked = 0;
    Scheduler& frames = Scheduler::current();
    double since = frames.now().count();
    int inFrame = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Keeps up to 32 requests ahead: at i = 0 items 0 to 31 are asked, at i = 1 item 32 joins
        // them. Requests are pushed in the order of saved and one is popped per turn, so the front
        // of ahead belongs to saved[i]. Any new way to skip an item must come after the pop, or
        // names and summaries no longer pair up.
        for (; asked < saved.size() && asked < i + kSummariesAhead; ++asked) {
            auto [promise, result] = makeAsync<Result<ProcessSummary>>();
            const std::int32_t id = saved[asked].second;
            const bool hasSummary = names.count(std::to_string(id) + kSummaryExtension) > 0;
            screen_.start(readSummary(id, saved[asked].first, hasSummary, std::move(promise)));
            ahead.push_back(std::move(result));
        }
        AsyncResult<Result<ProcessSummary>> next = std::move(ahead.front());
        ahead.pop_front();
        Result<ProcessSummary> summary = co_await next;
        if (generation != listGeneration_) co_return;
        if (!summary.ok()) {
            note("saved process " + saved[i].first + " not listed: " + summary.error());
            continue;
        }
        if (!addSavedItem(which, saved[i].second, *summary)) continue;
        // The first item added opens the panel; the later ones join it while the building goes on.
        if (!any) {
            any = true;
            setShown(n.filterBar, true);
            if (n.list) n.list->height = kListHeightFiltered;
            setShown(n.empty, false);
            showPanel(screen_, n.panel);
        }
        // Time spent waiting for a summary counts too, so after a slow read the frame's share can
        // end with a single item.
        if (++inFrame >= kItemsPerFrame || frames.now().count() - since > kListSecondsPerFrame) {
            co_await nextFrame();
            if (generation != listGeneration_) co_return;
            inFrame = 0;
            since = frames.now().count();
        }
    }
    if (any) co_return;
    // Reached when the folder is missing or none of its files could be listed: the panel still
    // opens, with the empty message instead of the filter bar.
    setShown(n.filterBar, false);
    if (n.list) n.list->height = kListHeightEmpty;
    setShown(n.empty, true);
    showPanel(screen_, n.panel);
}

// Sets all three icons, so exactly one is meant to show whatever state the template had: 1 for
// maintenance, 2 for inspection, any other type for the general one.
void showProcessType(Node& item, std::int32_t type) {
    setShown(item.find("iconMaintenance"), type == 1);
    setShown(item.find("iconInspection"), type == 2);
    setShown(item.find("iconProcess"), type != 1 && type != 2);
}

// Author and date take a line each. When one is empty the other stands alone without a line break;
// with both empty the result is empty.
std::string processDetail(const std::string& author, const std::string& updatedAt) {
    std::string date = dayMonthYear(updatedAt);
    if (author.empty()) return date;
    if (date.empty()) return author;
    return author + "\n" + date;
}

// Returns false, with nothing recorded, when the template or the list node is absent;
// buildSavedList then doesn't count the item as a reason to open the panel as filled.
bool HomeButtons::addSavedItem(SavedList which, std::int32_t processId, const ProcessSummary& s) {
    ListNodes& n = nodesOf(which);
    std::unique_ptr<Node> item = screen_.copyTemplate(kProcessItemTemplate);
    if (!item || !n.list) return false;
    if (Node* title = item->find("titleProcess")) title->text = s.processName;
    if (Node* detail = item->find("detailProcess"))
        detail->text = processDetail(s.processRevisionsUpdatedByUserName, s.processRevisionsUpdatedAt);
    showProcessType(*item, s.processProcessesTypesId);
    // Ids are kept rather than pointers, and the filters look the nodes up again. An item of
    // another type enters neither list, so filter() leaves its visibility as it is.
    if (s.processProcessesTypesId == 2)
        inspectionList.push_back(item->id());
    else if (s.processProcessesTypesId == 1)
        maintenanceList.push_back(item->id());
    if (which == SavedList::Execute) {
        // The callback is tested at the tap, so it may be set after the list is built.
        item->addClick([this, processId] {
            if (openProcess_) openProcess_(processId);
        });
    } else {
        // Copied into the handler, because s refers to a summary that lasts only for one turn of
        // the building loop.
        const std::string name = s.processName;
        item->addClick([this, processId, name] { btDelete(processId, name); });
    }
    item->scale = kListItemScale;
    // Ownership passes to the list here, so the id and the handler have to be taken care of
    // before.
    n.list->add(std::move(item));
    return true;
}

// ---- filters ----

const HomeButtons::ListNodes* HomeButtons::shownList() const {
    // With neither panel active the result is null, and the filters do nothing.
    if (execute_.panel && execute_.panel->active) return &execute_;
    if (delete_.panel && delete_.panel->active) return &delete_;
    return nullptr;
}

void HomeButtons::showItems(const std::vector<std::uint64_t>& ids, bool shown) {
    for (std::uint64_t id : ids) setShown(screen_.root().findById(id), shown);
}

// With three maintenance items and no inspection ones, filter(false) hides the three and shows the
// empty message; filter(true) brings them back and hides it.
void HomeButtons::filter(bool maintenance) {
    const ListNodes* n = shownList();
    if (!n) return;
    const std::vector<std::uint64_t>& kept = maintenance ? maintenanceList : inspectionList;
    setShown(n->empty, kept.empty());
    setShown(n->maintenanceMark, maintenance);
    setShown(n->inspectionMark, !maintenance);
    showItems(maintenance ? inspectionList : maintenanceList, false);
    showItems(kept, true);
}

void HomeButtons::showMaintenanceProcesses() {
    filter(true);
}

void HomeButtons::showInspectionProcesses() {
    filter(false);
}

void HomeButtons::showAllProcesses() {
    const ListNodes* n = shownList();
    if (!n) return;
    // A filter without matches may have left the empty message on.
    setShown(n->empty, false);
    setShown(n->maintenanceMark, false);
    setShown(n->inspectionMark, false);
    showItems(maintenanceList, true);
    showItems(inspectionList, true);
}

// ---- deletion ----

void HomeButtons::btDelete(std::int32_t id, const std::string& name) {
    const Language language = languageOf(config ? config->language : Text{});
    if (Node* title = screen_.find("titleDeleteModal")) title->text = home_texts::kDeleteTitle.in(language);
    if (Node* text = screen_.find("textDeleteModal"))
        text->text = std::string(home_texts::kDeleteBefore.in(language)) + name + home_texts::kDeleteAfter.in(language);
    if (Node* no = screen_.find("btDeleteNo")) no->text = home_texts::kDeleteNo.in(language);
    if (btDeleteYes_) {
        btDeleteYes_->text = home_texts::kDeleteYes.in(language);
        // The button is reused for every process. Without this, asking about process 12, answering
        // No and then confirming 15 would delete both.
        btDeleteYes_->removeAllRuntimeClicks();
        btDeleteYes_->addClick([this, id] { btDeleteYes(id); });
    }
    showPanel(screen_, panelDeleteModal);
}

// A failed deletion is noted and the screen goes on the same way: the modal closes and the
// activities panel follows after 0.3 s.
void HomeButtons::btDeleteYes(std::int32_t id) {
    if (ports_.files) {
        Status deleted = deleteSavedProcess(*ports_.files, id);
        if (!deleted.ok()) note("saved process " + std::to_string(id) + " not fully deleted: " + deleted.error());
    }
    closePanels();
    startClosing(screen_, panelDeleteModal);
    screen_.start(showAfter(panelActivities, kAfterDeleteWait));
}

void HomeButtons::btDeleteNo() {
    startClosing(screen_, panelDeleteModal);
}

// Hides the modal directly, where the Yes and No handlers start its closing instead.
void HomeButtons::closeDeleteModal() {
    setShown(panelDeleteModal, false);
}

}  // namespace tolmo
