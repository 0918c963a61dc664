// HomeButtons: the saved-process lists to execute and to delete, their filters and the deletion
// of a saved process.
#include <cctype>
#include <string_view>

#include "core/home/home_buttons.h"
#include "core/home/home_panels.h"
#include "core/records/record_files.h"
#include "core/runtime/decimal.h"
#include "core/runtime/language.h"
#include "core/session/config.h"
#include "core/texts/home_texts.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// From the delete confirmation's Yes to the activities panel.
constexpr double kAfterDeleteWait = 0.3;

// "2026-02-01 10:11:12" as "01/02/2026": characters 9-10, 6-7 and 1-4. A shorter text gives what
// it has of each.
std::string dayMonthYear(const std::string& t) {
    // The bound check keeps substr from throwing when the text ends before the part starts. An
    // empty text therefore gives "//", and "2026-02" gives "/02/2026".
    const auto part = [&t](std::size_t from, std::size_t n) { return from < t.size() ? t.substr(from, n) : ""; };
    return part(8, 2) + "/" + part(5, 2) + "/" + part(0, 4);
}

// A record file's name: something before ".kro", the extension in any case.
bool isRecordFileName(const std::string& name) {
    const std::string_view ext = kRecordExtension;
    // A name that is only the extension is refused, and the subtraction in the loop cannot wrap
    // below zero.
    if (name.size() <= ext.size()) return false;
    // Only the name's characters are lowered, so kRecordExtension itself has to be in lower case.
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) != ext[i]) return false;
    return true;
}

}  // namespace

// Both saved lists share the two id vectors, so they are emptied here and refilled for the list
// being built. The filters then act on the items of the list built last.
void HomeButtons::buildSavedList(SavedList which) {
    ListNodes& n = nodesOf(which);
    maintenanceList.clear();
    inspectionList.clear();
    setShown(n.maintenanceMark, false);
    setShown(n.inspectionMark, false);

    bool any = false;
    Files* files = ports_.files;
    if (files && files->isDirectory(kProcessDir)) {
        // addSavedItem stands left of the || so that it runs for every record file. With the
        // operands swapped, the first listed item would stop all later ones from being added.
        for (const std::string& name : files->listFiles(kProcessDir))
            if (isRecordFileName(name)) any = addSavedItem(which, name) || any;
    }
    setShown(n.filterBar, any);
    if (n.list) n.list->height = any ? kListHeightFiltered : kListHeightEmpty;
    setShown(n.empty, !any);
    showPanel(screen_, n.panel);
}

// Returns true only when an item has been added to the list. A file that cannot be used is left
// out and the caller goes on with the next one.
bool HomeButtons::addSavedItem(SavedList which, const std::string& fileName) {
    ListNodes& n = nodesOf(which);
    // "12.kro" gives the key "12" and the id 12. The cut cannot underflow because isRecordFileName
    // has passed the name.
    const std::string key = fileName.substr(0, fileName.size() - std::string_view(kRecordExtension).size());
    const std::optional<std::int32_t> id = parseInt32(key);
    if (!id) {
        note("saved process file " + fileName + " is not named by a process id");
        return false;
    }
    // Read by the name the folder gave, whatever the case of its extension.
    auto saved = readRecordFile<ProcessSave>(*ports_.files, std::string(kProcessDir) + "/" + fileName);
    if (!saved.ok()) {
        note("saved process " + fileName + " not listed: " + saved.error());
        return false;
    }
    std::unique_ptr<Node> item = screen_.copyTemplate(kProcessItemTemplate);
    if (!item || !n.list) return false;
    const ProcessSave& s = *saved;
    if (Node* title = item->find("titleProcess")) title->text = orEmpty(s.processName);
    if (Node* detail = item->find("detailProcess"))
        detail->text =
            orEmpty(s.processRevisionsUpdatedByUserName) + "\n" + dayMonthYear(orEmpty(s.processRevisionsUpdatedAt));
    Node* maintenanceIcon = item->find("iconMaintenance");
    Node* inspectionIcon = item->find("iconInspection");
    // The type sorts the item into one filter's vector. An item of another type enters neither, so
    // it shows no icon and no filter hides it.
    if (s.processProcessesTypesId == 2) {
        inspectionList.push_back(item->id());
        setShown(maintenanceIcon, false);
        setShown(inspectionIcon, true);
    } else if (s.processProcessesTypesId == 1) {
        maintenanceList.push_back(item->id());
        setShown(maintenanceIcon, true);
        setShown(inspectionIcon, false);
    }
    // The id comes from the file name, not from the record's content, and both opening and
    // deletion use it.
    const std::int32_t processId = *id;
    if (which == SavedList::Execute) {
        item->addClick([this, processId] {
            if (openProcess_) openProcess_(processId);
        });
    } else {
        // The name is copied for the handler because the record read above is gone once this
        // method returns.
        const std::string name = orEmpty(s.processName);
        item->addClick([this, processId, name] { btDelete(processId, name); });
    }
    item->scale = kListItemScale;
    // After the move the item pointer is null, so ids, texts and handlers have to be set before
    // this line.
    n.list->add(std::move(item));
    return true;
}

// ---- filters ----

const HomeButtons::ListNodes* HomeButtons::shownList() const {
    // The execute list wins if both panels are active. With neither active the result is null and
    // the filters do nothing.
    if (execute_.panel && execute_.panel->active) return &execute_;
    if (delete_.panel && delete_.panel->active) return &delete_;
    return nullptr;
}

void HomeButtons::showItems(const std::vector<std::uint64_t>& ids, bool shown) {
    for (std::uint64_t id : ids) setShown(screen_.root().findById(id), shown);
}

// Hides one vector's items and shows the other's. With three maintenance items and no inspection
// item, the inspection filter hides all three and shows the empty note.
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
        // One Yes button serves every question. Without this removal, confirming process 7 after
        // having been asked about process 5 would delete both.
        btDeleteYes_->removeAllRuntimeClicks();
        btDeleteYes_->addClick([this, id] { btDeleteYes(id); });
    }
    showPanel(screen_, panelDeleteModal);
}

// A failed deletion is only noted; the panels close and the activities return just as after a
// successful one.
void HomeButtons::btDeleteYes(std::int32_t id) {
    if (ports_.files) {
        Status deleted = deleteSavedProcess(*ports_.files, id);
        if (!deleted.ok()) note("saved process " + std::to_string(id) + " not fully deleted: " + deleted.error());
    }
    closePanels();
    startClosing(screen_, panelDeleteModal);
    screen_.start(showAfter(panelActivities, kAfterDeleteWait));
}

// Only starts the closing clip, which leaves the panel active; closeDeleteModal is the method that
// turns it off.
void HomeButtons::btDeleteNo() {
    startClosing(screen_, panelDeleteModal);
}

void HomeButtons::closeDeleteModal() {
    setShown(panelDeleteModal, false);
}

}  // namespace tolmo
