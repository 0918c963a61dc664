/*
 * Runs the home screen's panels: a tap on the icon bar closes the open panels, waits, then opens
 * the one asked for, while Update derives the current tab from what is really open. The menu and
 * the instructions lie over the other panels and open without closing them. Closing takes two
 * stages, a clip first and the hiding later, so a panel can be active and already on its way out.
 * The same class saves the instructions choice and starts the other modules, whose results come
 * back through OnSuccess and OnError.
 */
#include "core/home/home_buttons.h"

#include <utility>

#include "core/api/platform_messages.h"
#include "core/home/home_messages.h"
#include "core/platform/app_launch.h"
#include "core/records/record_files.h"
#include "core/runtime/language.h"
#include "core/session/config.h"
#include "core/session/module_hand_over.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// The reachability check's period.
constexpr double kInternetPeriod = 5.0;
// From the close-all action's start to the destruction of the items and the hiding of the panels.
constexpr double kCloseAllWait = 0.3;
// From a tap on the icon bar, or on the usage-information entry, to its panel.
constexpr double kPanelOpenWait = 0.5;

}  // namespace

HomeButtons::HomeButtons(Screen& screen, HomeButtonsPorts ports, Config& session, HomeMessages& messages,
                         std::function<void(std::int32_t)> openProcess)
    : config(&session), screen_(screen), ports_(ports), messages_(messages), openProcess_(std::move(openProcess)) {
    panelActivities = screen.find("panelActivities");
    panelModules = screen.find("panelModules");
    panelSearch = screen.find("panelSearch");
    panelResult = screen.find("panelResult");
    panelCode = screen.find("panelCode");
    panelName = screen.find("panelName");
    panelExecute = screen.find("panelExecute");
    panelDelete = screen.find("panelDelete");
    panelResume = screen.find("panelResume");
    panelEquipmentResult = screen.find("panelEquipmentResult");
    iconBar_ = screen.find("iconBar");
    panelInstructions = screen.find("panelInstructions");
    panelMenu = screen.find("panelMenu");
    panelDeleteModal = screen.find("panelDeleteModal");
    internetFlag_ = screen.find("internet");
    instructionTicked_ = screen.find("checkInstructionOn");
    instructionUnticked_ = screen.find("checkInstructionOff");
    btDeleteYes_ = screen.find("btDeleteYes");
    // Runs after the panel lookups above, because n.panel copies panelExecute or panelDelete. The
    // other nodes are found by suffix: "list" + "Delete" gives "listDelete".
    for (auto [which, suffix] : {std::pair{SavedList::Execute, "Execute"}, std::pair{SavedList::Delete, "Delete"}}) {
        ListNodes& n = nodesOf(which);
        const std::string s = suffix;
        n.panel = which == SavedList::Execute ? panelExecute : panelDelete;
        n.list = screen.find("list" + s);
        n.empty = screen.find(which == SavedList::Execute ? "noProcessesToExecute" : "noProcessesToDelete");
        n.filterBar = screen.find("filter" + s);
        n.maintenanceMark = screen.find("markMaintenance" + s);
        n.inspectionMark = screen.find("markInspection" + s);
    }

    // The settings menu and the instructions hide when their closing clip ends; the delete
    // confirmation through closeDeleteModal.
    for (Node* panel : {panelMenu, panelInstructions}) {
        if (!panel) continue;
        panel->animator.onEnd([panel](const std::string& clip) {
            if (clip == kCloseClip) panel->active = false;
        });
    }
    if (panelDeleteModal) {
        panelDeleteModal->animator.onEnd([this](const std::string& clip) {
            if (clip == kCloseClip) closeDeleteModal();
        });
    }
}

HomeButtons::~HomeButtons() = default;

void HomeButtons::Start() {
    // Without a data folder there are no saved processes to summarise.
    if (ports_.files) screen_.start(makeMissingSummaries());
    // Checked once right away, so that the flag does not stay at its default until the timer
    // fires.
    verifyInternet();
    screen_.every(Seconds{kInternetPeriod}, [this] { verifyInternet(); });
}

void HomeButtons::note(const std::string& line) {
    if (ports_.log) ports_.log->log("home: " + line);
}

// ---- frame ----

void HomeButtons::verifyInternet() {
    // Without a reachability port the screen counts as offline.
    internet = ports_.reachability && ports_.reachability->reachable();
    if (internetFlag_) internetFlag_->value = internet ? 1 : 0;
}

void HomeButtons::closePanels() {
    for (Node* p : {panelActivities, panelModules, panelSearch, panelResult, panelCode, panelName, panelExecute,
                    panelDelete, panelResume, panelEquipmentResult})
        startClosing(screen_, p);
    // A list still being built ends with this close-all. The count goes up at once, ahead of the
    // destruction of the items in closeAfter.
    ++listGeneration_;
    screen_.start(closeAfter());
}

// Second stage of closePanels: the closing clips get 0.3 s before the items are destroyed and the
// panels hidden. Its panel list must match the one in closePanels, or a panel would be closed and
// never hidden, or hidden without its clip.
Routine HomeButtons::closeAfter() {
    co_await wait(Seconds{kCloseAllWait});
    for (const char* tag : {kProcessItemTag, kEquipmentItemTag})
        for (Node* item : screen_.findByTag(tag)) screen_.destroy(*item);
    for (Node* p : {panelActivities, panelModules, panelSearch, panelResult, panelCode, panelName, panelExecute,
                    panelDelete, panelResume, panelEquipmentResult})
        setShown(p, false);
}

// ---- icon bar ----

Node* HomeButtons::panelOf(const std::string& button) const {
    if (button == "activities") return panelActivities;
    if (button == "modules") return panelModules;
    if (button == "search") return panelSearch;
    if (button == "execute") return panelExecute;
    if (button == "delete") return panelDelete;
    if (button == "instructions") return panelInstructions;
    if (button == "menu") return panelMenu;
    return nullptr;
}

void HomeButtons::btIco(const std::string& button) {
    Node* panel = panelOf(button);
    // An unknown button name has no panel and is ignored, as is a tap for a panel that is still
    // active, even one playing its closing clip.
    if (!panel || panel->active) return;
    if (button == "instructions") {
        // With the menu open, this tap only closes the menu; the instructions need a second tap,
        // or getInfo from the menu itself.
        if (panelMenu && panelMenu->active) {
            startClosing(screen_, panelMenu);
            return;
        }
    } else if (button != "menu") {
        closePanels();
        // Set only for the panels beneath. The menu and the instructions leave it alone, so the
        // bar returns to the earlier tab when they close.
        baseTab_ = button;
    }
    // Makes the bar show the tapped tab during the wait before the panel opens; Update clears it.
    askedTab_ = button;
    askedAt_ = screen_.now().count();
    screen_.start(openPanel(button));
}

namespace {

// A closing panel stays active until it is hidden, so `active` alone would keep the old tab lit
// during the clip.
bool openNotClosing(const Node* panel) {
    return panel && panel->active && !(panel->animator.playing() && panel->animator.clip() == kCloseClip);
}

}  // namespace

std::string HomeButtons::openBaseTab() const {
    // Five panels belong to the search tab. panelResume has none, so while it is the only one open
    // the result is empty and Update keeps the last tab.
    const std::pair<const char*, Node*> panels[] = {
        {"activities", panelActivities},  {"modules", panelModules}, {"search", panelSearch},
        {"search", panelResult},          {"search", panelCode},     {"search", panelName},
        {"search", panelEquipmentResult}, {"execute", panelExecute}, {"delete", panelDelete}};
    // The current base tab is preferred while one of its panels is open; without this pass, two
    // open panels would give the tab to whichever comes first in the table.
    for (const auto& [tab, panel] : panels)
        if (openNotClosing(panel) && tab == baseTab_) return tab;
    for (const auto& [tab, panel] : panels)
        if (openNotClosing(panel)) return tab;
    return {};
}

void HomeButtons::Update() {
    // A tap whose panel never came (a close-all ended its list) stops counting after a while.
    constexpr double kAskedFor = 2.0;
    // Opening takes at least 0.5 s, so the 2 s limit leaves about 1.5 s for a list to be built and
    // its panel shown.
    if (!askedTab_.empty() && (openNotClosing(panelOf(askedTab_)) || screen_.now().count() - askedAt_ > kAskedFor))
        askedTab_.clear();
    std::string tab = askedTab_;
    if (tab.empty() && openNotClosing(panelMenu)) tab = "menu";
    if (tab.empty() && openNotClosing(panelInstructions)) tab = "instructions";
    if (tab.empty()) {
        // A flow that opened another panel (the activities after a deletion) moves the tab.
        if (std::string open = openBaseTab(); !open.empty()) baseTab_ = std::move(open);
        // When no panel is open, as between a close-all and the next opening, the last base tab
        // stays, so the bar does not go blank.
        tab = baseTab_;
    }
    if (tab == currentTab_) return;
    currentTab_ = std::move(tab);
    if (iconBar_) iconBar_->text = currentTab_;
}

// The name is taken by value: the routine resumes after btIco has returned, when a reference could
// be dangling.
Routine HomeButtons::openPanel(std::string button) {
    // Longer than the 0.3 s of closeAfter, which has to finish first: run later, it would hide the
    // new panel and destroy its fresh items.
    co_await wait(Seconds{kPanelOpenWait});
    // The saved-process lists are built from the files on each opening; the other panels are shown
    // as they stand.
    if (button == "execute") {
        screen_.start(buildSavedList(SavedList::Execute));
    } else if (button == "delete") {
        screen_.start(buildSavedList(SavedList::Delete));
    } else {
        showPanel(screen_, panelOf(button));
    }
}

Routine HomeButtons::showAfter(Node* panel, double seconds) {
    co_await wait(Seconds{seconds});
    showPanel(screen_, panel);
}

// ---- settings menu and instructions ----

void HomeButtons::writeInstruction(const char* option) {
    // Without files the choice is not kept, yet the check box still changes, as it does when the
    // write fails.
    if (!ports_.files) return;
    Instruction record;
    record.option = option;
    auto written = writeRecordFile(*ports_.files, instructionPath(), record);
    if (!written.ok()) note("instruction choice not saved: " + written.error());
}

void HomeButtons::viewInstruction() {
    // HomeActions reads this record when the screen starts: "YES" or no record opens the
    // instructions, while any other value, or a record that cannot be read, keeps them closed.
    writeInstruction("YES");
    setShown(instructionUnticked_, true);
    setShown(instructionTicked_, false);
}

void HomeButtons::notViewInstruction() {
    writeInstruction("NO");
    setShown(instructionTicked_, true);
    setShown(instructionUnticked_, false);
}

// Hides the three overlays at once, with no closing clip, and leaves the panels beneath as they
// are.
void HomeButtons::CloseAll2() {
    for (Node* p : {panelInstructions, panelMenu, panelDeleteModal}) setShown(p, false);
}

// Only starts the clip; the handlers set in the constructor hide the panel when it ends. Other
// names do nothing.
void HomeButtons::closePanels2(const std::string& name) {
    if (name == "menu") startClosing(screen_, panelMenu);
    if (name == "instructions") startClosing(screen_, panelInstructions);
}

void HomeButtons::getInfo() {
    startClosing(screen_, panelMenu);
    // The wait lets the menu's closing clip play before the instructions appear.
    screen_.start(showAfter(panelInstructions, kPanelOpenWait));
}

void HomeButtons::quitApp() {
    if (ports_.launcher) ports_.launcher->quit();
}

// ---- module launcher ----

void HomeButtons::openModules(const std::string& scheme) {
    // Kept before the checks below, because OnSuccess and OnError get only a message and read the
    // scheme from here.
    deepLinkToUse = scheme;
    AppLauncher* launcher = ports_.launcher;
    if (!launcher || !ports_.device || !config) return;
    // The scheme is captured by copy, as the launcher may ask for the link after this call
    // returns. The flag is set first because the link is built from the session.
    const auto handOver = [this, scheme] {
        config->fromLogin = true;
        return moduleHandOverLink(scheme, *config);
    };
    launchApp(*launcher, ports_.device->platformKind(),
              {std::string(modulePackageId(scheme)), handOver, [this](const std::string& m) { OnSuccess(m); },
               [this](const std::string& m) { OnError(m); }},
              life_);
}

void HomeButtons::OnSuccess(const std::string&) {
    if (!config) return;
    config->fromLogin = true;
    // On Android the link is opened here, once the launcher has reported success; on other
    // platforms a success only sets the flag.
    if (ports_.launcher && ports_.device && ports_.device->platformKind() == PlatformKind::Android)
        ports_.launcher->openUrl(moduleHandOverLink(deepLinkToUse, *config));
}

void HomeButtons::OnError(const std::string&) {
    // The launcher's message may name the link, which carries the session: it is not kept.
    note("module " + deepLinkToUse + " could not be started");
    const Language language = languageOf(config ? config->language : Text{});
    messages_.showModal(moduleNotInstalledMessage(language, config ? config->customer_name : Text{}));
}

}  // namespace tolmo
