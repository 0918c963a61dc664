/*
 * Builds the home screen as a tree of named nodes and connects it to its controllers. The nodes
 * come first, because controllers and click handlers reach them by name or through the pointers
 * that buildNodes() collects in SearchNodes. makeHomeScreen() then settles interrupted downloads,
 * adds the controllers in the order their references to each other require, and binds the buttons
 * last. Handlers hold references to controllers and nodes, so they rely on the screen keeping both
 * alive. Panels start hidden, and showing them is left to the controllers.
 */
#include "core/screens/home_screen.h"

#include <cctype>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "core/api/platform_client.h"
#include "core/home/home_actions.h"
#include "core/home/home_buttons.h"
#include "core/home/home_messages.h"
#include "core/home/home_search.h"
#include "core/home/module_tiles.h"
#include "core/home/qr_encode.h"
#include "core/home/search_nodes.h"
#include "core/log/log_index.h"
#include "core/pending/pending_view.h"
#include "core/records/download_stage.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// Given to both the open and the close clip of each node made by panel(); the screen cover has its
// own, longer closing length.
constexpr double kClipLength = 0.3;
constexpr double kCoverClosing = 0.4;
// Natural size of a process item, in canvas units.
constexpr double kItemWidth = 1440;
constexpr double kItemHeight = 300;
// The equipment photo's frame and the placeholder shown without a photo, in canvas units.
constexpr double kEquipFrameWidth = 1200;
constexpr double kEquipFrameHeight = 900;
// The placeholder takes the frame's full width but 400 of its 900 units of height.
constexpr double kNoImageHeight = 400;
// Natural size of an equipment item.
constexpr double kEquipItemHeight = 200;

// Adds a hidden panel whose open and close clips have their lengths set, and returns it so that
// the caller can fill it. A panel that is to be closed by animation should come from here, or set
// its clip lengths itself as the cover does.
Node& panel(Node& parent, const std::string& name) {
    Node& p = parent.add(name);
    p.active = false;
    p.animator.setClipLength(kOpenClip, kClipLength);
    p.animator.setClipLength(kCloseClip, kClipLength);
    return p;
}

// "tolmoAr" -> "TolmoAr", for the tile's "title…" and "text…" labels.
std::string capitalised(std::string s) {
    // The cast to unsigned char matters: std::toupper is undefined for a negative char value other
    // than EOF. An empty string is returned unchanged.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// The suffix names the working nodes and the labels argument names the texts. With "Execute" and
// "ProcessesToExecute" this gives "panelExecute", "btCloseExecute" and "listExecute", but
// "titleProcessesToExecute" and "noProcessesToExecute". bindButtons() rebuilds the suffixed names
// to find the buttons, so both places must change together.
void addSavedListPanel(Node& root, const std::string& suffix, const std::string& labels) {
    Node& p = panel(root, "panel" + suffix);
    p.add("title" + labels);
    p.add("btClose" + suffix);
    Node& bar = p.add("filter" + suffix);
    bar.active = false;
    Node& maintenance = bar.add("btMaintenance" + suffix);
    maintenance.add("option1" + labels);
    // This mark is more than decoration: the click handler in bindButtons() reads its active flag
    // to tell whether the filter is already chosen. Both marks start inactive, which stands for no
    // filter.
    maintenance.add("markMaintenance" + suffix).active = false;
    Node& inspection = bar.add("btInspection" + suffix);
    inspection.add("option2" + labels);
    inspection.add("markInspection" + suffix).active = false;
    p.add("list" + suffix).height = kListHeightEmpty;
    p.add("no" + labels).active = false;
}

// Builds the whole tree under the root and returns pointers to the nodes that the search
// controller and bindSearch() use. The pointers are taken while further siblings are still being
// added, so this depends on Node::add() leaving existing nodes where they are. They are valid as
// long as the tree lives. bindSearch() dereferences its fields without a check, so a field it uses
// must be filled here.
SearchNodes buildNodes(Node& root) {
    SearchNodes n;
    Node& home = root.add("panelHome");
    home.active = false;
    n.panelHome = &home;
    home.add("homeAnimation").animator.setClipLength(kOpenClip, kClipLength);
    Node& header = home.add("header");
    header.add("titleHome");
    header.add("textHome").active = false;
    header.add("customerName");
    // Shown while the device is offline.
    header.add("offlineSign").active = false;
    home.add("debugLabel");

    // makeHomeScreen() looks this panel up by name afterwards and adds the pending records' nodes
    // to it.
    Node& activities = panel(root, "panelActivities");
    activities.add("titleActivities");
    activities.add("noActivities");
    // The synchronisation of executed processes shows here; a tap retries a failed one.
    Node& sync = activities.add("btSync");
    sync.active = false;
    sync.add("titleSync");
    sync.add("progressSync");
    // While a link request of the pass is awaited.
    sync.add("syncBusy").active = false;
    Node& syncError = sync.add("error");
    // Hiding this node keeps the error texts beneath it out of sight, and the reasons below are
    // hidden one by one as well, so showing an error takes both the parent and the fitting reason.
    syncError.active = false;
    syncError.add("textSyncError");
    // Why the pass failed: one of these shows, with the platform's words for a refusal.
    for (const char* reason : {"reasonOffline", "reasonNoAnswer", "reasonRefused", "reasonUnclear", "reasonRecord",
                               "reasonEvidenceMissing", "reasonUpload"})
        syncError.add(reason).active = false;
    syncError.add("syncRefusal").active = false;
    // When the last pass left nothing to send: "all sent" and the time.
    Node& done = activities.add("syncDone");
    done.active = false;
    done.add("textSyncDone");
    done.add("syncDoneTime");

    Node& modules = panel(root, "panelModules");
    modules.add("titleModules");
    modules.add("btCloseModules");
    modules.add("noModules").active = false;
    Node& tiles = modules.add("moduleTiles");
    // The tiles come from the same table that bindButtons() walks, so a new row gets both its node
    // and its click handler. A tile named "tolmoAr" gets the labels "titleTolmoAr" and
    // "textTolmoAr".
    for (const ModuleTile& t : kModuleTiles) {
        Node& tile = tiles.add(t.tile);
        tile.active = false;
        tile.add("title" + capitalised(t.tile));
        tile.add("text" + capitalised(t.tile));
    }

    // The search menu; its entries and the catalogue's panels come with the catalogue.
    Node& search = panel(root, "panelSearch");
    search.add("titleSearch");
    search.add("btCloseSearch");
    // Each row holds a button name, the ending shared by its two labels, and the address of the
    // SearchNodes field to fill. The first row makes "btQrCodeSearch" with the children
    // "titleQrCodeSearch" and "textQrCodeSearch", then stores the button in n.btQrCodeSearch.
    const std::tuple<const char*, const char*, Node**> entries[] = {
        {"btQrCodeSearch", "QrCodeSearch", &n.btQrCodeSearch},
        {"btPlaneCodeSearch", "PlaneCodeSearch", &n.btPlaneCodeSearch},
        {"btNamePlaneSearch", "NamePlaneSearch", &n.btNamePlaneSearch},
        {"btNameEquipSearch", "NameEquipSearch", &n.btNameEquipSearch}};
    for (const auto& [button, labels, bound] : entries) {
        Node& e = search.add(button);
        e.add(std::string("title") + labels);
        e.add(std::string("text") + labels);
        *bound = &e;
    }
    // The QR scanner: the camera preview, a close button and the information view's own close.
    Node& scanner = panel(root, "panelQrCode");
    n.panelQrCode = &scanner;
    scanner.add("titleQrCodeScanner");
    scanner.add("qrPreview");
    // The two close buttons lead to different handlers in bindSearch(), and their names differ in
    // the case of one letter besides the ending: "QrCode" here, "Qrcode" in the next.
    n.btCloseQrCode = &scanner.add("btCloseQrCode");
    n.btCloseQrcodeInfo = &scanner.add("btCloseQrcodeInfo");
    // What the information view says, its note after a picked picture without a code, and the
    // picker's text for a folder without pictures (on a device without a camera).
    scanner.add("textQrCodeScanner");
    scanner.add("textQrCodeNoCode");
    scanner.add("textQrCodePickerEmpty");

    Node& result = panel(root, "panelResult");
    n.panelResult = &result;
    result.add("titleResult");
    n.btCloseResult = &result.add("btCloseResult");
    n.listResult = &result.add("listResult");
    n.textNoProcesses = &result.add("textNoProcesses");
    n.textNoProcesses->active = false;
    // Over every panel, while a search or a process's details are awaited.
    n.searchBusy = &root.add("searchBusy");
    n.searchBusy->active = false;

    // The code dialog: the field, the two kinds of code with their marks, the error marks.
    Node& code = panel(root, "panelCode");
    n.panelCode = &code;
    code.add("titleSearchCode");
    n.btCloseCode = &code.add("btCloseCode");
    n.inputCode = &code.add("inputCode");
    n.btTolmoCode = &code.add("btTolmoCode");
    n.btTolmoCode->add("option1TextSearchCode");
    n.selectTolmoCode = &code.add("selectTolmoCode");
    n.btLocalCode = &code.add("btLocalCode");
    n.btLocalCode->add("option2TextSearchCode");
    n.selectLocalCode = &code.add("selectLocalCode");
    // The mark of the other kind is left active, so the dialog starts with the first kind chosen
    // and exactly one mark showing.
    n.selectLocalCode->active = false;
    Node& emptyCode = code.add("errorSearchCode");
    emptyCode.active = false;
    emptyCode.add("errorEmptySearchCode");
    // The outer mark is what is kept, not its text: switching this one node covers both.
    n.errorSearchCode = &emptyCode;
    Node& numericCode = code.add("errorSearchCode2");
    numericCode.active = false;
    numericCode.add("errorIntSearchCode");
    n.errorSearchCode2 = &numericCode;
    n.btSearchCode = &code.add("btSearchCode");

    Node& name = panel(root, "panelName");
    n.panelName = &name;
    // Kept in the bound nodes, unlike the code dialog's title, because two search entries, by plan
    // name and by equipment name, concern names and a single name panel exists.
    n.titleSearchName = &name.add("titleSearchName");
    n.btCloseName = &name.add("btCloseName");
    n.inputName = &name.add("inputName");
    Node& emptyName = name.add("errorSearchName");
    emptyName.active = false;
    emptyName.add("errorEmptySearchName");
    n.errorSearchName = &emptyName;
    n.btSearchName = &name.add("btSearchName");

    // The equipment panel: its photo fitted into the frame, or the placeholder.
    Node& equipment = panel(root, "panelEquipmentResult");
    n.panelEquipmentResult = &equipment;
    equipment.add("titleEquipResult");
    n.btCloseEquipment = &equipment.add("btCloseEquipment");
    equipment.add("nameEquipResult");
    n.nameEquip = &equipment.add("nameEquip");
    equipment.add("imageEquipResult");
    Node& frame = equipment.add("frameEquip");
    frame.width = kEquipFrameWidth;
    frame.height = kEquipFrameHeight;
    n.frameEquip = &frame;
    n.imageEquip = &frame.add("imageEquip");
    // Photo and placeholder both start hidden, so the frame is empty until one of them is switched
    // on.
    n.imageEquip->active = false;
    Node& noImage = frame.add("noImageEquip");
    noImage.active = false;
    noImage.width = kEquipFrameWidth;
    noImage.height = kNoImageHeight;
    n.noImageEquip = &noImage;
    n.btEquipSearch = &equipment.add("btEquipSearch");

    // Process details: labels and their values, the two buttons and the not-active note.
    Node& resume = panel(root, "panelResume");
    n.panelResume = &resume;
    n.titleResume = &resume.add("titleResume");
    // The same table pattern as the search entries, with a row node around each pair. The first
    // line makes "idProcessResumeRow" holding "idProcessResume" and "textIdProcess". The bound
    // field gets the value node, not the row or the label, as the value is the part that changes
    // from process to process.
    const std::tuple<const char*, const char*, Node**> rows[] = {
        {"idProcessResume", "textIdProcess", &n.textIdProcess},
        {"idProcessTolmoInternalResume", "textIdInternal", &n.textIdInternal},
        {"planeNameResume", "textPlaneName", &n.textPlaneName},
        {"revisionResume", "textRevision", &n.textRevision},
        {"equipamentNameResume", "textEquipamentName", &n.textEquipamentName},
        {"dateCreatedResume", "textDateCreated", &n.textDateCreated},
        {"dateUpdateResume", "textDateUpdate", &n.textDateUpdate},
        {"durationResume", "textDuration", &n.textDuration},
        {"statusResume", "textStatus", &n.textStatus}};
    for (const auto& [label, value, bound] : rows) {
        Node& row = resume.add(std::string(label) + "Row");
        row.add(label);
        *bound = &row.add(value);
    }
    n.btCloseResume = &resume.add("btCloseResume");
    n.btDownloadResume = &resume.add("btDownloadResume");
    // Download, execute and the note all start hidden, so the details offer no action until a
    // controller has decided which one applies.
    n.btDownloadResume->active = false;
    n.btExecuteResume = &resume.add("btExecuteResume");
    n.btExecuteResume->active = false;
    n.textOverButtonsResume = &resume.add("textOverButtonsResume");
    n.textOverButtonsResume->active = false;

    // The download of a process, over the details.
    Node& downloading = root.add("panelDownload");
    downloading.active = false;
    n.panelDownload = &downloading;
    downloading.add("titleDownloadProcess");
    n.progressDownload = &downloading.add("progressDownload");
    n.textDownloadCount = &downloading.add("textDownloadCount");
    n.btCancelDownload = &downloading.add("btCancelDownload");

    addSavedListPanel(root, "Execute", "ProcessesToExecute");
    addSavedListPanel(root, "Delete", "ProcessesToDelete");

    // These seven names are repeated in the icon table of bindButtons(). An icon added here alone
    // would show but do nothing when tapped.
    Node& bar = root.add("iconBar");
    for (const char* name :
         {"btActivities", "btSearch", "btExecute", "btDelete", "btModules", "btInstructions", "btMenu"})
        bar.add(name);

    // Overlays, which the close-all action leaves alone. A tap beside one closes them all.
    root.add("btCloseAll");
    Node& instructions = panel(root, "panelInstructions");
    instructions.add("titleInstruction");
    instructions.add("textInstruction");
    for (const char* entry : {"Alerts", "Search", "Execute", "Delete", "Modules", "Config"}) {
        // The "Alerts" entry becomes "instructionAlerts" with "titleInstructionAlerts" and
        // "textInstructionAlert", whereas "Search" keeps its form in all three names. The entry is
        // wrapped in a std::string for the test so that the text is compared and not the pointer.
        Node& e = instructions.add(std::string("instruction") + entry);
        e.add(std::string("titleInstruction") + entry);
        // The activities entry's text key is singular.
        e.add(std::string("textInstruction") + (std::string(entry) == "Alerts" ? "Alert" : entry));
    }
    instructions.add("textInstructionCheck");
    // The On and Off nodes are a pair of which one shows at the start. A tap on the Off node calls
    // notViewInstruction() and a tap on the On node calls viewInstruction().
    instructions.add("checkInstructionOn").active = false;
    instructions.add("checkInstructionOff");
    instructions.add("btCloseInstructions");

    Node& menu = panel(root, "panelMenu");
    menu.add("titleMenu");
    menu.add("textMenu");
    // "Language" and "Local" must stay in this list: the loop after it looks both nodes up and
    // dereferences the result unchecked.
    for (const char* entry : {"Language", "Local", "Qr", "Info", "Exit"}) {
        Node& e = menu.add(std::string("btMenu") + entry);
        e.add(std::string("titleMenu") + entry);
        e.add(std::string("textMenu") + entry);
    }
    // The language and region entries only inform.
    for (const char* name : {"btMenuLanguage", "btMenuLocal"}) menu.find(name)->interactable = false;
    menu.add("btCloseMenu");

    Node& confirm = panel(root, "panelDeleteModal");
    for (const char* name : {"titleDeleteModal", "textDeleteModal", "btDeleteYes", "btDeleteNo"}) confirm.add(name);

    Node& modal = panel(root, "panelModal");
    for (const char* name : {"titleProblem", "textProblem", "btCloseModal"}) modal.add(name);

    Node& session = panel(root, "panelSession");
    for (const char* name : {"titleSession", "textSession", "btSessionLogin", "btCloseSession"}) session.add(name);

    // The session's QR code.
    Node& qr = panel(root, "panelQrEncode");
    for (const char* name : {"titleQrCode", "textQrCode"}) qr.add(name);
    // The image and the close button start hidden, leaving the title and the text as the panel's
    // first content.
    qr.add("imageQrCode").active = false;
    qr.add("btCloseQrEncode").active = false;

    // Shown while the process screen loads.
    n.panelChangeScene = &root.add("panelChangeScene");
    n.panelChangeScene->active = false;

    Node& cover = root.add("screenCover");
    cover.active = false;
    // The cover gets a length for its close clip alone, as no open clip is set up for it here.
    cover.animator.setClipLength(kCloseClip, kCoverClosing);

    // The platform's back key.
    root.add("quitOnBack");
    // What a watcher of the screen reads: the reachability flag (value 1 while reachable) and the
    // number of call polls sent.
    root.add("internet").interactable = false;
    root.add("callPoll").interactable = false;
    return n;
}

void addProcessItemTemplate(Screen& screen) {
    // The factory makes a fresh node for each item and captures nothing, so it does not depend on
    // this function's locals. The tag lets the items be told apart from other nodes, and the three
    // icons start hidden until the item is filled in.
    screen.addTemplate(kProcessItemTemplate, [] {
        auto item = std::make_unique<Node>("processItem");
        item->addTag(kProcessItemTag);
        item->width = kItemWidth;
        item->height = kItemHeight;
        item->add("titleProcess");
        item->add("detailProcess");
        item->add("iconMaintenance").active = false;
        item->add("iconInspection").active = false;
        item->add("iconProcess").active = false;
        return item;
    });
}

void addEquipmentItemTemplate(Screen& screen) {
    screen.addTemplate(kEquipmentItemTemplate, [] {
        auto item = std::make_unique<Node>("equipmentItem");
        item->addTag(kEquipmentItemTag);
        // Equipment items share the width of process items but are 200 units high instead of 300.
        item->width = kItemWidth;
        item->height = kEquipItemHeight;
        item->add("titleEquip");
        return item;
    });
}

// Binds a handler by node name. A name that is not in the tree is skipped without a message, so a
// misspelt name shows up as a button that does nothing.
void click(Screen& screen, const std::string& name, Node::ClickHandler fn) {
    if (Node* n = screen.find(name)) n->onClickTemplate(std::move(fn));
}

// Binds the buttons that are found by name. The handlers keep references to the controllers, which
// belong to the same screen as the nodes, and to the platform client, which the App destroys after
// the screen.
void bindButtons(Screen& screen, HomeButtons& b, HomeActions& a, PlatformClient& platform) {
    const std::pair<const char*, const char*> icons[] = {{"btActivities", "activities"},
                                                         {"btModules", "modules"},
                                                         {"btInstructions", "instructions"},
                                                         {"btMenu", "menu"},
                                                         {"btSearch", "search"},
                                                         {"btExecute", "execute"},
                                                         {"btDelete", "delete"}};
    for (const auto& [name, button] : icons) {
        // Each handler captures its own copy of the text, since the loop's variables are gone when
        // a tap arrives. A tap on "btSearch" thus calls btIco("search").
        const std::string which = button;
        click(screen, name, [&b, which] { b.btIco(which); });
    }
    for (const char* back : {"btCloseModules", "btCloseSearch", "btCloseExecute", "btCloseDelete"})
        click(screen, back, [&b] { b.btIco("activities"); });

    // A filter option that is already chosen shows every process again.
    for (const char* suffix : {"Execute", "Delete"}) {
        const std::string s = suffix;
        // The marks are looked up once, but their active flag is read at each tap, so the handler
        // follows the current filter. With the maintenance mark inactive a tap filters by
        // maintenance; with it active the same tap shows everything again. The handlers do not
        // touch the marks themselves.
        Node* maintenanceMark = screen.find("markMaintenance" + s);
        Node* inspectionMark = screen.find("markInspection" + s);
        click(screen, "btMaintenance" + s, [&b, maintenanceMark] {
            if (maintenanceMark && maintenanceMark->active)
                b.showAllProcesses();
            else
                b.showMaintenanceProcesses();
        });
        click(screen, "btInspection" + s, [&b, inspectionMark] {
            if (inspectionMark && inspectionMark->active)
                b.showAllProcesses();
            else
                b.showInspectionProcesses();
        });
    }

    for (const ModuleTile& t : kModuleTiles) {
        // The tile's name finds the node, while the scheme from the same row is what gets opened.
        const std::string scheme = t.scheme;
        click(screen, t.tile, [&b, scheme] { b.openModules(scheme); });
    }

    click(screen, "btCloseAll", [&b] { b.CloseAll2(); });
    click(screen, "checkInstructionOff", [&b] { b.notViewInstruction(); });
    click(screen, "checkInstructionOn", [&b] { b.viewInstruction(); });
    click(screen, "btCloseInstructions", [&b] { b.closePanels2("instructions"); });
    click(screen, "btCloseMenu", [&b] { b.closePanels2("menu"); });
    click(screen, "btMenuInfo", [&b] { b.getInfo(); });
    click(screen, "btMenuExit", [&b] { b.quitApp(); });
    click(screen, "quitOnBack", [&b] { b.quitApp(); });
    click(screen, "btDeleteNo", [&b] { b.btDeleteNo(); });

    click(screen, "btCloseModal", [&a] { a.CloseModalBT(); });
    // The login goes straight to the platform client, without a home controller in between.
    click(screen, "btSessionLogin", [&platform] { platform.openTolmoLogin(); });
    Node* session = screen.find("panelSession");
    click(screen, "btCloseSession", [&screen, session] { startClosing(screen, session); });
    if (session) {
        // The close button starts the closing, and the panel is switched off when the close clip
        // ends, so it stays visible during the animation. The clip name has to be tested because
        // the end of the open clip arrives here too and would otherwise hide the panel as soon as
        // it had opened.
        session->animator.onEnd([session](const std::string& clip) {
            if (clip == kCloseClip) session->active = false;
        });
    }
}

// Binds the search, scanner and QR code buttons, mostly through the pointers from buildNodes().
// Unlike click(), these calls have no null check, so a field left unfilled there would crash here
// and not just leave a dead button.
void bindSearch(Screen& screen, const SearchNodes& n, HomeSearch& s, HomeButtons& b, HomeActions& a, QREncode& qr) {
    n.btQrCodeSearch->onClickTemplate([&s] { s.btQrCode(); });
    n.btCloseQrCode->onClickTemplate([&s] { s.btCloseQrCode(); });
    n.btCloseQrcodeInfo->onClickTemplate([&s] { s.btCloseQrcodeInfo(); });
    // showActivities() is a routine, so it has to be handed to the screen to run; calling it alone
    // would not be enough.
    s.onScannerLeftWithoutCode([&screen, &a] { screen.start(a.showActivities()); });
    click(screen, "btMenuQr", [&qr] { qr.Encode(); });
    click(screen, "btCloseQrEncode", [&qr] { qr.closeEncode(); });
    const std::pair<Node*, const char*> dialogs[] = {
        {n.btPlaneCodeSearch, "planCode"}, {n.btNamePlaneSearch, "planName"}, {n.btNameEquipSearch, "equipName"}};
    for (const auto& [button, kind] : dialogs) {
        // The kind tells btCode() which search was asked for, so one handler shape serves all
        // three entries.
        const std::string k = kind;
        button->onClickTemplate([&s, k] { s.btCode(k); });
    }
    n.btTolmoCode->onClickTemplate([&s] { s.tolmoCode(); });
    n.btLocalCode->onClickTemplate([&s] { s.localCode(); });
    n.inputCode->onChange([&s](Node&) { s.codeEdited(); });
    n.inputName->onChange([&s](Node&) { s.nameEdited(); });
    // The code dialog names its kind, while the name dialog below passes "other" whichever name
    // search it was opened for.
    n.btSearchCode->onClickTemplate([&s] { s.btSearchCode("planCode"); });
    n.btSearchName->onClickTemplate([&s] { s.btSearchCode("other"); });
    for (Node* back : {n.btCloseResume, n.btCloseResult, n.btCloseCode, n.btCloseName, n.btCloseEquipment})
        back->onClickTemplate([&b] { b.btIco("activities"); });
}

}  // namespace

// Assembles the screen without starting its controllers; App::switchTo() does that once the screen
// is in place. Callers that use this directly get the controllers as raw pointers, valid while the
// returned screen lives.
HomeScreen makeHomeScreen(App& app) {
    auto screen = std::make_unique<Screen>("Home", app.scheduler());
    // Must come before the controllers and the bindings, which take these pointers or look nodes
    // up by name.
    const SearchNodes searchNodes = buildNodes(screen->root());
    addProcessItemTemplate(*screen);
    addEquipmentItemTemplate(*screen);
    if (Node* activities = screen->find("panelActivities")) addPendingRecordsNodes(*screen, *activities);

    Config& config = app.ensureConfig();
    // A missing customer name gives an empty greeting text through orEmpty().
    if (Node* customer = screen->find("customerName")) customer->text = orEmpty(config.customer_name);
    PlatformClient& platform = app.platform();
    HomeMessages& messages = screen->addController<HomeMessages>(*screen, platform);
    // A process whose media walk was cut short by the app's end is removed by the home buttons'
    // start, once "/process" is listed off the frame.
    if (Files* files = app.ports().files) {
        // A download cut short by the app's end is finished when it was being put in place, else
        // dropped; an earlier copy of its process stays as it was.
        for (std::int32_t id : settleStages(*files))
            if (app.ports().log)
                app.ports().log->log("home: download stage of process " + std::to_string(id) + " settled");
    }
    // An execute item opens the details of its saved process, checking the platform for a newer
    // revision.
    auto search = std::make_shared<HomeSearch*>(nullptr);
    // The buttons need a way into the search controller, and the search controller needs the
    // buttons, so neither can be made with the other ready. The shared slot breaks the circle: it
    // holds null until the search controller exists, and a call before then does nothing. The
    // lambda copies the shared pointer, so the slot outlives this function.
    auto openProcess = [search](std::int32_t id) {
        if (*search) (*search)->btProcess(id, true);
    };
    const Ports& ports = app.ports();
    HomeButtons& buttons = screen->addController<HomeButtons>(
        *screen, HomeButtonsPorts{ports.files, ports.reachability, ports.launcher, ports.device, ports.log}, config,
        messages, openProcess);
    *search = &screen->addController<HomeSearch>(
        HomeSearchPorts{ports.files, app.wallClock(), ports.freeSpace, ports.qrScanner, ports.images, ports.log},
        platform, config, app, app, *screen, buttons, messages, searchNodes);
    HomeActions& actions = screen->addController<HomeActions>(*screen, config, platform, app.ports().files);
    // Made before the synchronisation, which reports into its results until its own end.
    PendingRecordsView& pending = screen->addController<PendingRecordsView>(
        *screen, PendingPorts{ports.files, ports.archives, app.wallClock(), ports.log, ports.worker}, config,
        &app.logIndex());
    SyncOffLine& sync = screen->addController<SyncOffLine>(
        *screen, SyncPorts{ports.files, ports.reachability, ports.log, &app.wallClock()}, platform, &app.logIndex());
    // Set before the controllers start, so the first pass already has somewhere to report.
    sync.results = &pending.reports();
    bindButtons(*screen, buttons, actions, platform);
    QREncode& qr = screen->addController<QREncode>(*screen, config, ports.qrEncoder);
    // The slot was filled above, so the double dereference gives the search controller itself.
    bindSearch(*screen, searchNodes, **search, buttons, actions, qr);
    // Moving the unique_ptr leaves the Screen object at its address, so the references held by
    // handlers and controllers stay valid.
    return HomeScreen{std::move(screen), &buttons, &actions, &messages, &sync};
}

std::unique_ptr<Screen> buildHomeScreen(App& app) {
    // The raw controller pointers are dropped here; the controllers stay with the screen.
    return makeHomeScreen(app).screen;
}

}  // namespace tolmo
