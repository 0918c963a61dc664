#pragma once
// The home screen's navigation: the frame every flow shares (the home panels, the close-all
// action, the reachability flag, the modal message), the icon bar that opens one panel at a time,
// the saved-process lists to execute and to delete with their filters, the deletion of a saved
// process, the settings menu, the instructions check box and the module launcher.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/app_launcher.h"
#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/reachability.h"
#include "core/records/process_summary.h"
#include "core/runtime/async.h"
#include "core/runtime/life_token.h"
#include "core/runtime/routine.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Config;
class HomeMessages;
class HomeSearch;
class Screen;

// Tags of the list items that the close-all action destroys wherever they lie.
inline constexpr const char* kProcessItemTag = "processItem";
inline constexpr const char* kEquipmentItemTag = "equipmentItem";
// The template of a process item: title, detail, maintenance and inspection icons, and a neutral
// icon for a process of another type.
inline constexpr const char* kProcessItemTemplate = "ProcessItem";

// Shows the icon of a process item's type: maintenance (1), inspection (2), the neutral one else.
void showProcessType(Node& item, std::int32_t type);
// A process item's detail: who updated it, then when, each on its own line when it has one.
std::string processDetail(const std::string& author, const std::string& updatedAt);

// Heights of a saved-process list area, in canvas units: below the filter bar, and the whole
// panel when there is nothing to filter.
inline constexpr double kListHeightFiltered = 1994.853;
inline constexpr double kListHeightEmpty = 2334;
// Items go into a saved-process list at this fraction of their natural size.
inline constexpr double kListItemScale = 0.945;

// What the home buttons use; each may be absent (no data folder: no lists, no launcher: no
// module starts).
struct HomeButtonsPorts {
    Files* files = nullptr;
    Reachability* reachability = nullptr;
    AppLauncher* launcher = nullptr;
    DeviceInfo* device = nullptr;
    DiagnosticLog* log = nullptr;
};

class HomeButtons : public Controller {
public:
    // `openProcess` runs a tap on an item of the execute list.
    HomeButtons(Screen& screen, HomeButtonsPorts ports, Config& config, HomeMessages& messages,
                std::function<void(std::int32_t)> openProcess);
    ~HomeButtons() override;

    // Frame.
    Config* config = nullptr;
    bool internet = false;

    // Menus and saved processes.
    std::string deepLinkToUse;
    // Items of the open saved-process list by process type (1 maintenance, 2 inspection), as node
    // ids: the close-all action may have destroyed them since.
    std::vector<std::uint64_t> maintenanceList;
    std::vector<std::uint64_t> inspectionList;
    // The catalogue controller, once the screen has one.
    HomeSearch* homeSearch = nullptr;

    // Home panels; the first ten are the ones the close-all action closes.
    Node* panelActivities = nullptr;
    Node* panelModules = nullptr;
    Node* panelSearch = nullptr;
    Node* panelResult = nullptr;
    Node* panelCode = nullptr;
    Node* panelName = nullptr;
    Node* panelExecute = nullptr;
    Node* panelDelete = nullptr;
    Node* panelResume = nullptr;
    Node* panelEquipmentResult = nullptr;
    Node* panelInstructions = nullptr;
    Node* panelMenu = nullptr;
    Node* panelDeleteModal = nullptr;

    void Start() override;
    // Follows the panels into the icon bar's current tab.
    void Update() override;

    // The icon bar's one current tab ("activities", "search", ...; the iconBar node's text): the
    // one just tapped until its panel opens, else the settings menu or the instructions while
    // either is open over the panels, else the tab of the panel beneath.
    const std::string& currentTab() const { return currentTab_; }

    // Frame.
    void verifyInternet();
    void closePanels();

    // Icon bar: "activities", "modules", "instructions", "menu", "search", "execute", "delete".
    void btIco(const std::string& button);

    // Filters of the open saved-process list.
    void showMaintenanceProcesses();
    void showInspectionProcesses();
    void showAllProcesses();

    // Delete confirmation.
    void btDelete(std::int32_t id, const std::string& name);
    void btDeleteYes(std::int32_t id);
    void btDeleteNo();
    void closeDeleteModal();

    // Instructions check box: unticked ("YES", they open by themselves) and ticked ("NO").
    void viewInstruction();
    void notViewInstruction();

    void CloseAll2();
    // "menu" or "instructions".
    void closePanels2(const std::string& name);
    void getInfo();
    void quitApp();

    // Module launcher, and the results the app launcher reports back.
    void openModules(const std::string& scheme);
    void OnSuccess(const std::string& message);
    void OnError(const std::string& message);

private:
    enum class SavedList { Execute, Delete };
    struct ListNodes {
        Node* panel = nullptr;
        Node* list = nullptr;
        Node* empty = nullptr;
        Node* filterBar = nullptr;
        Node* maintenanceMark = nullptr;
        Node* inspectionMark = nullptr;
    };

    Routine closeAfter();
    Routine openPanel(std::string button);
    Routine showAfter(Node* panel, double seconds);
    // Lists "/process" and reads each saved process's summary off the frame, a bounded number of
    // items a frame; a close-all action ends it.
    Routine buildSavedList(SavedList which);
    // At start: a summary for each saved process that has none (saved before summaries were kept),
    // one a frame, off the frame.
    Routine makeMissingSummaries();
    Routine readSummary(std::int32_t id, std::string recordFile, bool hasSummary,
                        AsyncPromise<Result<ProcessSummary>> out);
    // Writes a saved process's summary off the frame; one not written is made again next time.
    Routine keepSummary(std::int32_t id, Bytes summary);
    bool addSavedItem(SavedList which, std::int32_t processId, const ProcessSummary& summary);
    ListNodes& nodesOf(SavedList which) { return which == SavedList::Execute ? execute_ : delete_; }
    // The saved-process list whose panel is shown, if any.
    const ListNodes* shownList() const;
    Node* panelOf(const std::string& button) const;
    // The tab whose panel is open (not closing) beneath the overlays; empty when none is.
    std::string openBaseTab() const;
    void filter(bool maintenance);
    void showItems(const std::vector<std::uint64_t>& ids, bool shown);
    void writeInstruction(const char* option);
    void note(const std::string& line);

    Screen& screen_;
    HomeButtonsPorts ports_;
    HomeMessages& messages_;
    int listGeneration_ = 0;  // bumped by each close-all action
    std::function<void(std::int32_t)> openProcess_;
    Node* internetFlag_ = nullptr;
    Node* instructionTicked_ = nullptr;
    Node* instructionUnticked_ = nullptr;
    Node* btDeleteYes_ = nullptr;
    ListNodes execute_;
    ListNodes delete_;
    Node* iconBar_ = nullptr;
    std::string currentTab_;
    std::string baseTab_ = "activities";
    std::string askedTab_;  // tapped, its panel not open yet
    double askedAt_ = 0;
    // Launcher results arrive later: they are dropped once the screen is gone.
    LifeToken life_;
};

}  // namespace tolmo
