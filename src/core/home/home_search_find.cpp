// HomeSearch's searches: the code and name dialogs with their marks, the lookup by platform id
// (saved copies first), the list searches by local code, name and equipment with the
// maintenance-then-inspection rule, and the equipment panel.
#include <algorithm>
#include <string_view>
#include <utility>

#include "core/api/platform_client.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/home/home_search.h"
#include "core/records/local_records.h"
#include "core/records/process_reply.h"
#include "core/records/process_summary.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/runtime/decimal.h"
#include "core/runtime/time_text.h"
#include "core/session/saved_process.h"
#include "core/texts/catalog_texts.h"
#include "core/ui/image_fit.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"
#include "core/ui/widget.h"

namespace tolmo {

namespace {

// Seconds. The first pass of each search, and the opening of a dialog, waits this long; the repeat
// with type 2 does not wait again.
constexpr double kSearchWait = 0.3;
// Result items show at this fraction of their natural size.
constexpr double kResultItemScale = 0.945;

// The value starts at 0, so a node from which the reader sets nothing counts as 0. For
// "total_records" the list searches take that as a final empty result.
std::int32_t integer(const Json* node) {
    std::int32_t v = 0;
    record_json::read(v, node);
    return v;
}

// The match is case-sensitive and finds the word anywhere in the text: "Name" does not contain
// "name", while "rename" does.
bool contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The process fields a list or details reply gives of one process.
ProcessSave replied(const Json& process) {
    ProcessSave fields;
    readProcessReply(&process, fields);
    return fields;
}

}  // namespace

// ---- dialogs ----

void HomeSearch::btCode(const std::string& kind) {
    // Marks and fields of both dialogs are reset whichever one opens, so nothing typed or flagged
    // earlier shows again. The choice between platform and local code is left as it was.
    buttons_.closePanels();
    for (Node* mark : {nodes_.errorSearchCode, nodes_.errorSearchCode2, nodes_.errorSearchName}) mark->active = false;
    for (Node* field : {nodes_.inputCode, nodes_.inputName}) field->text.clear();
    screen_.start(openDialog(kind));
}

// The kind is taken by value because the routine goes on after the caller's string may be gone. A
// kind other than the three below opens nothing.
Routine HomeSearch::openDialog(std::string kind) {
    co_await wait(Seconds{kSearchWait});
    const Language l = platform_.language();
    if (kind == "planCode") {
        showPanel(screen_, nodes_.panelCode);
    } else if (kind == "planName" || kind == "equipName") {
        // Name and equipment searches share one panel, and this title is the only trace of which
        // was asked for: btSearchCode reads it back to choose the search.
        nodes_.titleSearchName->text =
            (kind == "planName" ? catalog_texts::kSearchByName : catalog_texts::kSearchByEquipment).in(l);
        showPanel(screen_, nodes_.panelName);
    }
}

// The two selection marks must change together, as btSearchCode looks only at selectLocalCode.
// Only the mark for an unreadable id is cleared here; the one for an empty field stays until the
// code is edited.
void HomeSearch::tolmoCode() {
    nodes_.selectTolmoCode->active = true;
    nodes_.selectLocalCode->active = false;
    nodes_.errorSearchCode2->active = false;
}

void HomeSearch::localCode() {
    nodes_.selectTolmoCode->active = false;
    nodes_.selectLocalCode->active = true;
    nodes_.errorSearchCode2->active = false;
}

void HomeSearch::codeEdited() {
    nodes_.errorSearchCode->active = false;
    nodes_.errorSearchCode2->active = false;
}

void HomeSearch::nameEdited() {
    nodes_.errorSearchName->active = false;
}

// Checks run in order: connection, empty field, then the search itself. Each refusal returns with
// the dialog still open, so the technician can correct the input. The kind here is "planCode" or
// "other", the latter covering both name and equipment.
void HomeSearch::btSearchCode(const std::string& kind) {
    const bool local = nodes_.selectLocalCode->active;
    const std::string code = nodes_.inputCode->text;
    const std::string name = nodes_.inputName->text;
    // A platform id is let through without internet, since lookUpProcess may find a saved copy.
    // Local codes, names and equipment are searched only on the platform.
    if (!buttons_.internet && ((kind == "planCode" && local) || kind == "other")) {
        const Language l = platform_.language();
        messages_.showModal(Message{catalog_texts::kInternetTitle.in(l), catalog_texts::kInternetBody.in(l)});
        return;
    }
    if (kind == "planCode" && code.empty()) {
        nodes_.errorSearchCode->active = true;
        nodes_.errorSearchCode2->active = false;
        return;
    }
    if (kind == "other" && name.empty()) {
        nodes_.errorSearchName->active = true;
        return;
    }
    if (kind == "planCode" && !local) {
        nodes_.errorSearchCode->active = false;
        // A code that does not parse as a 32-bit integer, such as 99999999999, sets the second
        // mark and starts nothing. A valid one goes to verifyProcess, which closes the panels
        // itself; false keeps the online search to active processes.
        const std::optional<std::int32_t> id = parseInt32(code);
        nodes_.errorSearchCode2->active = !id;
        if (id) verifyProcess(*id, false);
        return;
    }
    if (kind == "planCode") {
        nodes_.errorSearchCode->active = false;
        nodes_.errorSearchCode2->active = false;
        // Type 1 starts the sequence; the search moves on to type 2 by itself if the first request
        // fails.
        screen_.start(searchProcessApiList(code, 1, "PlanCode"));
        buttons_.closePanels();
        return;
    }
    if (kind != "other") return;
    nodes_.errorSearchName->active = false;
    // The title's wording selects the search, in Portuguese, Spanish or English. Name words are
    // tested first, so an equipment title that also held "name" would search by process name.
    // Changing these catalogue texts means checking the words here too.
    const std::string title = nodes_.titleSearchName->text;
    std::string use;
    if (contains(title, "nome") || contains(title, "nombre") || contains(title, "name"))
        use = "PlanName";
    else if (contains(title, "equipamento") || contains(title, "equipo") || contains(title, "equipment"))
        use = "EquipName";
    // A title matching no word leaves the use empty: the panels close and no request is made.
    if (!use.empty()) screen_.start(searchProcessApiList(name, 1, use));
    buttons_.closePanels();
}

// ---- results ----

void HomeSearch::showResults(bool empty) {
    nodes_.textNoProcesses->active = empty;
    showPanel(screen_, nodes_.panelResult);
}

void HomeSearch::showSearchFailure(const PlatformReply& reply, const OperationTexts& texts) {
    // The panels were closed when the search began, so the activities panel is brought back to
    // leave the technician somewhere to go on from.
    platform_.showFailure(reply, texts);
    showPanel(screen_, buttons_.panelActivities);
}

void HomeSearch::addProcessItem(const ProcessSave& process, std::int32_t id, bool checkUpdate) {
    // A full record is reduced to its summary first, so saved copies and platform replies are
    // listed by the same code.
    addProcessItem(summaryOf(process), id, checkUpdate);
}

void HomeSearch::addProcessItem(const ProcessSummary& process, std::int32_t id, bool checkUpdate) {
    std::unique_ptr<Node> item = screen_.copyTemplate(kProcessItemTemplate);
    if (!item) return;
    part(*item, "titleProcess").text = process.processName;
    part(*item, "detailProcess").text =
        processDetail(process.processRevisionsUpdatedByUserName, process.processRevisionsUpdatedAt);
    showProcessType(*item, process.processProcessesTypesId);
    // The click keeps copies of the id and the flag, not the process, because the summary or reply
    // behind the item is gone by the time it is pressed.
    item->addClick([this, id, checkUpdate] { btProcess(id, checkUpdate); });
    item->scale = kResultItemScale;
    // The list takes ownership here, so everything set on the item must come before this line.
    nodes_.listResult->add(std::move(item));
}

// Returns nothing for an id that is no 32-bit integer, and the caller then skips the entry. The
// index counts from 0 but the note from 1: index 0 is logged as "process 1 of the list".
std::optional<std::int32_t> HomeSearch::listedId(const Json& item, const char* what, std::size_t index) {
    const std::optional<std::int32_t> id = int32Of(member(item, "id"));
    if (!id)
        note(std::string(what) + " " + std::to_string(index + 1) +
             " of the list not listed: " + idNotInteger(member(item, "id")));
    return id;
}

void HomeSearch::addEquipmentItem(std::int32_t assetId, const std::string& name, const std::string& photoUrl) {
    std::unique_ptr<Node> item = screen_.copyTemplate(kEquipmentItemTemplate);
    if (!item) return;
    part(*item, "titleEquip").text = name;
    // Name and address are copied into the click, since the references end with this call.
    item->addClick([this, assetId, name, photoUrl] { btShowEquip(assetId, name, photoUrl); });
    item->scale = kResultItemScale;
    nodes_.listResult->add(std::move(item));
}

// ---- lookup by platform id ----

void HomeSearch::verifyProcess(std::int32_t id, bool fromQr) {
    buttons_.closePanels();
    screen_.start(lookUpProcess(id, fromQr));
}

// "/process" is listed off the frame: it holds a file or two for each saved process.
Routine HomeSearch::lookUpProcess(std::int32_t id, bool fromQr) {
    // Saved copies are tried first even when online. Without file access or a process folder the
    // lookup goes straight to the connection test.
    Files* files = ports_.files;
    if (files && files->isDirectory(kProcessDir)) {
        AsyncResult<DirListing> listing = files->listSoon(kProcessDir);
        DirListing found = co_await listing;
        const std::size_t ext = std::string_view(kRecordExtension).size();
        for (const std::string& name : found.files) {
            // The record name test must come first, so that the extension is cut only from names
            // that carry it. For id 57 the rest must parse to 57; a name that does not parse
            // compares unequal and is skipped.
            if (!isRecordFileName(name) || parseInt32(name.substr(0, name.size() - ext)) != id) continue;
            screen_.start(populateProcessSaved(id));
            co_return;
        }
    }
    if (buttons_.internet)
        screen_.start(searchProcessApi(id, 1, fromQr));
    else
        screen_.start(populateNoProcessSaved());
}

// The saved copy's summary, read off the frame, or else its record, read off the frame too.
Routine HomeSearch::populateProcessSaved(std::int32_t id) {
    // Files are used without a test: lookUpProcess starts this routine only after finding them
    // present.
    Files& files = *ports_.files;
    // The read is asked for before the pause, so the two can overlap instead of adding up.
    AsyncResult<Result<Bytes>> summaryRead = files.readAllSoon(processSummaryPath(id), kMaxSummaryBytes);
    co_await wait(Seconds{kSearchWait});
    Result<Bytes> summaryBytes = co_await summaryRead;
    if (summaryBytes.ok()) {
        Result<ProcessSummary> summary = decodeSummary(*summaryBytes);
        // A summary counts only if it decodes and carries the id asked for. Otherwise the full
        // record is read, so a damaged or mismatched summary does not hide a saved process.
        if (summary.ok() && summary->processId == id) {
            addProcessItem(*summary, id, true);
            showResults(false);
            co_return;
        }
    }
    AsyncResult<Result<Bytes>> recordRead = files.readAllSoon(processRecordPath(id), kMaxRecordFileBytes);
    Result<Bytes> bytes = co_await recordRead;
    // A failed read skips decoding and passes its error on, so the one check below covers both
    // failures.
    Result<ProcessSave> saved =
        bytes.ok() ? decodeRecord<ProcessSave>(*bytes) : Result<ProcessSave>(fail(bytes.error()));
    if (!saved.ok()) {
        note("saved process " + std::to_string(id) + " not listed: " + saved.error());
        showResults(true);
        co_return;
    }
    addProcessItem(summaryOf(*saved), id, true);
    showResults(false);
}

// Reached without internet when no saved copy was found.
Routine HomeSearch::populateNoProcessSaved() {
    co_await wait(Seconds{kSearchWait});
    showResults(true);
}

// Asks for the process as type 1, then, if that fails, once more as type 2. The id is known from
// the caller, so it is not read from the reply.
Routine HomeSearch::searchProcessApi(std::int32_t id, std::int32_t type, bool fromQr) {
    awaiting(true);
    if (type == 1) co_await wait(Seconds{kSearchWait});
    Query query;
    query.number("process_type_id", type);
    // An id read from a QR code is asked for without the active filter; a typed one finds active
    // processes only.
    if (!fromQr) query.literal("active", "1");
    nodes_.textNoProcesses->active = false;
    ApiCall call = platform_.get("/processes/" + std::to_string(id), query, "process");
    PlatformReply reply = co_await call;
    awaiting(false);
    if (reply.ok()) {
        const Json* process = member(reply.json, "process");
        if (process) addProcessItem(replied(*process), id, false);
        showResults(false);
        co_return;
    }
    // An expired session ends the search at once, as a second request would meet it too. Any other
    // failure of type 1 leads to type 2. Only when type 2 answers without "process" is the empty
    // result shown; other failures are reported.
    const bool expired = reply.kind == ReplyKind::SessionExpired;
    if (!expired && type == 1) {
        screen_.start(searchProcessApi(id, 2, fromQr));
    } else if (!expired && reply.payloadMissing) {
        showResults(true);
    } else {
        showSearchFailure(reply, catalog_texts::kProcessSearch);
    }
}

// ---- list searches ----

Routine HomeSearch::searchProcessApiList(std::string text, std::int32_t type, std::string use) {
    awaiting(true);
    if (type == 1) co_await wait(Seconds{kSearchWait});
    // The closure holds its own copies because it is called after this routine has ended. It
    // passes type 2, for which GetProcessList never calls it, so there is at most one repeat.
    auto repeat = [this, text, use] { screen_.start(searchProcessApiList(text, 2, use)); };
    if (use == "PlanCode") {
        Query query;
        query.number("process_type_id", type).text("customers_processes_id", text);
        screen_.start(GetProcessList("/processes", query, type, repeat));
    } else if (use == "PlanName") {
        Query query;
        query.number("process_type_id", type).text("name", text);
        screen_.start(GetProcessList("/processes", query, type, repeat));
    } else if (use == "EquipName") {
        // Equipment has no process type, so neither the type nor the repeat is passed on.
        screen_.start(GetEquipList(text));
    }
    // The list search started above shows the sign from here.
    awaiting(false);
}

// Shared by the code, name and equipment searches. The caller builds the query for one type and
// supplies the repeat that asks for the next.
Routine HomeSearch::GetProcessList(std::string path, Query query, std::int32_t type, std::function<void()> repeat) {
    nodes_.textNoProcesses->active = false;
    awaiting(true);
    ApiCall call = platform_.get(path, query, "process");
    PlatformReply reply = co_await call;
    awaiting(false);
    if (reply.ok()) {
        const std::int32_t total = integer(member(reply.json, "total_records"));
        const Json* processes = member(reply.json, "processes");
        // The real length of the array, or 0 when "processes" is missing or no array; it is
        // weighed against the total the reply announces.
        const std::size_t listed = processes && processes->is_array() ? processes->size() : 0;
        const std::size_t n = visitCount(total, listed);
        // "total_records" 0 is final: type 2 is not asked either.
        if (total == 0) {
            showResults(true);
            co_return;
        }
        // Counts entries with a usable id, not entries received: of three with one bad id two are
        // listed, and if all three are bad the empty result shows.
        std::size_t shown = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Json& p = (*processes)[i];
            const std::optional<std::int32_t> id = listedId(p, "process", i);
            if (!id) continue;
            addProcessItem(replied(p), *id, true);
            ++shown;
        }
        showResults(shown == 0);
        co_return;
    }
    const bool expired = reply.kind == ReplyKind::SessionExpired;
    if (!expired && type == 1) {
        repeat();
    } else if (!expired && reply.payloadMissing) {
        showResults(true);
    } else {
        showSearchFailure(reply, catalog_texts::kProcessSearch);
    }
}

Routine HomeSearch::GetEquipList(std::string text) {
    nodes_.textNoProcesses->active = false;
    awaiting(true);
    ApiCall call = platform_.get("/global/assets", Query().text("name", text), "assets");
    PlatformReply reply = co_await call;
    awaiting(false);
    if (!reply.ok()) {
        // A success without "assets" is unidentified here: no empty-result reading, no type repeat.
        showSearchFailure(reply.payloadMissing ? PlatformReply{} : reply, catalog_texts::kEquipmentSearch);
        co_return;
    }
    // From here the reply is handled as in GetProcessList: total 0 is an empty result, and entries
    // without a usable id are noted and skipped.
    const std::int32_t total = integer(member(reply.json, "total_records"));
    const Json* assets = member(reply.json, "assets");
    const std::size_t n = visitCount(total, assets && assets->is_array() ? assets->size() : 0);
    if (total == 0) {
        showResults(true);
        co_return;
    }
    std::size_t shown = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Json& a = (*assets)[i];
        const std::optional<std::int32_t> id = listedId(a, "equipment", i);
        if (!id) continue;
        addEquipmentItem(*id, nodeText(member(a, "name")), nodeText(member(a, "photo_url")));
        ++shown;
    }
    showResults(shown == 0);
}

// ---- equipment ----

void HomeSearch::btShowEquip(std::int32_t assetId, std::string name, std::string photoUrl) {
    buttons_.closePanels();
    screen_.start(GetImageEquip(assetId, std::move(name), std::move(photoUrl)));
}

Routine HomeSearch::GetImageEquip(std::int32_t assetId, std::string name, std::string photoUrl) {
    awaiting(true);
    co_await wait(Seconds{kSearchWait});
    // Set before the picture is fetched, so the name is right even when no picture comes.
    nodes_.nameEquip->text = name;
    MediaCall call = platform_.media(std::move(photoUrl));
    MediaReply reply = co_await call;
    awaiting(false);
    ImageDecoder* images = ports_.images;
    // Starts as a failure, so a failed reply, an empty body, a missing decoder and an unreadable
    // image all end in the branch without a picture.
    Result<ImageSize> size = fail("no picture");
    if (reply.ok && !reply.bytes.empty() && images) size = images->probe(reply.bytes);
    if (size.ok()) {
        nodes_.noImageEquip->active = false;
        nodes_.imageEquip->active = true;
        // The bytes are moved out of the reply, so they must have been probed before this.
        nodes_.imageEquip->picture =
            Picture{std::make_shared<const std::string>(std::move(reply.bytes)), size->width, size->height};
        const FitSize fit =
            fitInside(size->width, size->height, nodes_.frameEquip->width, nodes_.frameEquip->height, 0, 0);
        nodes_.imageEquip->width = fit.width;
        nodes_.imageEquip->height = fit.height;
    } else {
        nodes_.imageEquip->active = false;
        nodes_.noImageEquip->active = true;
        nodes_.frameEquip->height = nodes_.noImageEquip->height;
    }
    // The button is reused for each equipment shown. Without this removal a press would also
    // search for the ones shown earlier.
    nodes_.btEquipSearch->removeAllRuntimeClicks();
    nodes_.btEquipSearch->addClick([this, assetId] { btShowEquipProcessResult(assetId, 1); });
    showPanel(screen_, nodes_.panelEquipmentResult);
}

void HomeSearch::btShowEquipProcessResult(std::int32_t assetId, std::int32_t type) {
    // Only the technician's press closes the panels; the repeat with type 2 comes while the first
    // search is still under way.
    if (type == 1) buttons_.closePanels();
    screen_.start(GetProcessEquip(assetId, type));
}

Routine HomeSearch::GetProcessEquip(std::int32_t assetId, std::int32_t type) {
    if (type == 1) co_await wait(Seconds{kSearchWait});
    Query query;
    query.number("process_type_id", type).number("asset_id", assetId);
    // The repeat goes back through btShowEquipProcessResult, which builds a new query with type 2
    // for the same equipment.
    auto repeat = [this, assetId] { btShowEquipProcessResult(assetId, 2); };
    Routine list = GetProcessList("/processes", query, type, repeat);
    co_await list;
}

}  // namespace tolmo
