#pragma once
// The home screen's catalogue: the details of a process (from the platform or from its saved
// copy), its download with every medium and the pictogram catalogue, and the hand-over of the
// process to the process screen.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/api/platform_call.h"
#include "core/api/platform_messages.h"
#include "core/api/platform_reply.h"
#include "core/api/query.h"
#include "core/home/search_nodes.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/free_space.h"
#include "core/platform/http.h"
#include "core/platform/image_decoder.h"
#include "core/platform/qr.h"
#include "core/platform/wall_clock.h"
#include "core/records/local_records.h"
#include "core/records/steps_records.h"
#include "core/runtime/life_token.h"
#include "core/runtime/routine.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Config;
struct ProcessSummary;
class HomeButtons;
class HomeMessages;
class PlatformClient;
class RevisionHandOff;
class Screen;
class ScreenLoader;
struct Revision;

// The template of an equipment item of the results list: its title and a tap.
inline constexpr const char* kEquipmentItemTemplate = "EquipmentItem";

// A download of HomeSearch: whether a medium transfer is running, whether one of its transfers
// failed, the fraction of the whole download done (media done of media named, the ones on their
// way by their own fraction) and the oldest transfer on its way; what it saves, as it was when
// Download was tapped; the media its walk names.
struct DownloadState {
    bool download = false;
    bool errorDownload = false;
    float progress = 0.0f;
    std::shared_ptr<HttpProgress> currentRequest;
    // From Download until the download is complete, failed or cancelled.
    bool running = false;
    std::int32_t id = 0;
    ProcessSave fields;
    records::GetDiagram diagram;  // read when the diagram arrived
    // Media the walk names, in walk order: where each goes ("" when not stored), its estimate.
    struct PlannedMedium {
        std::string url;
        std::string path;
        std::uint64_t estimate = 0;
    };
    std::vector<PlannedMedium> plan;
    std::size_t mediaDone = 0;
    std::uint64_t bytesDone = 0;
    // A medium refused for want of room: the figures for the message.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> noRoom;
};

// What the catalogue uses: the clock dates a download; the others may be absent (no scanner: no
// QR search, no free-space reading: nothing is held back).
struct HomeSearchPorts {
    Files* files = nullptr;
    WallClock& wallClock;
    FreeSpace* freeSpace = nullptr;
    QrScanner* qrScanner = nullptr;
    ImageDecoder* images = nullptr;
    DiagnosticLog* log = nullptr;
};

class HomeSearch : public Controller {
public:
    HomeSearch(HomeSearchPorts ports, PlatformClient& platform, Config& config, RevisionHandOff& revisions,
               ScreenLoader& screens, Screen& screen, HomeButtons& buttons, HomeMessages& messages,
               const SearchNodes& nodes);
    ~HomeSearch() override;

    const DownloadState& downloadState() const { return download_; }
    // A download runs, from Download until it is complete, failed or cancelled.
    bool downloading() const { return download_.running; }
    // What runs when the scanner closes without a code (the activities display).
    void onScannerLeftWithoutCode(std::function<void()> fn) { showActivities_ = std::move(fn); }

    void Update() override;

    // Details of a process: from its saved copy when there is one and no update is asked for (or
    // the device is offline), else from the platform.
    void btProcess(std::int32_t id, bool checkUpdate);
    Routine mountResume(std::string address, std::int32_t id, std::int32_t type, bool savedExists);
    void mountSavedResume(std::int32_t id);
    Routine ShowDetailsProcess();

    void btDownload();
    // Stops the transfers and removes what this download wrote; an earlier saved copy stays.
    void btCancelDownload();
    void btExecute();

    // Search: "planCode", "planName" or "equipName" opens a dialog; "planCode" or "other" runs it.
    void btCode(const std::string& kind);
    // Choosing a kind of code clears the "must be numeric" mark, which only the platform code has.
    void tolmoCode();
    void localCode();
    // An edited field clears the marks it no longer deserves: the code's two, the name's one.
    void codeEdited();
    void nameEdited();
    void btSearchCode(const std::string& kind);
    void btShowEquip(std::int32_t assetId, std::string name, std::string photoUrl);
    void btShowEquipProcessResult(std::int32_t assetId, std::int32_t type);
    // The lookup by platform id: a saved copy first, then the platform.
    void verifyProcess(std::int32_t id, bool fromQr);

    // QR lookup: the scanner opens, hands one decoded text, and closes.
    void btQrCode();
    void btCloseQrCode();
    void btCloseQrcodeInfo();
    void qrScanFinished(const std::string& text);
    // When the scanner panel's closing has ended.
    void CloseQrCode();

private:
    Routine GetDiagram(std::string address);
    Routine GetSteps(std::string address);
    void SaveProcess();
    Routine InfoDownload();
    // Each names one medium of the walk (with the room it is counted at where no length is
    // announced); the walk then fetches them, up to four at once.
    void DownloadImage(std::string url, const std::string& id);
    void DownloadAudio(std::string url, const std::string& id);
    void DownloadVideo(std::string url, const std::string& id);
    Routine DownloadPictograms();
    Routine CallScene();
    // The details panel's labels, from the process fields.
    void showDetailLabels(const ProcessSave& process);

    Routine openScanner();
    Routine showInvalidQr();
    Routine openDialog(std::string kind);
    Routine lookUpProcess(std::int32_t id, bool fromQr);
    Routine populateProcessSaved(std::int32_t id);
    Routine populateNoProcessSaved();
    Routine searchProcessApi(std::int32_t id, std::int32_t type, bool fromQr);
    Routine searchProcessApiList(std::string text, std::int32_t type, std::string use);
    // A process list reply; `repeat` asks type 2 after a type-1 answer without processes.
    Routine GetProcessList(std::string path, Query query, std::int32_t type, std::function<void()> repeat);
    Routine GetEquipList(std::string text);
    Routine GetProcessEquip(std::int32_t assetId, std::int32_t type);
    Routine GetImageEquip(std::int32_t assetId, std::string name, std::string photoUrl);
    // A result item of a process as its saved copy or a reply gives it (read into a saved process).
    void addProcessItem(const ProcessSave& process, std::int32_t id, bool checkUpdate);
    void addProcessItem(const ProcessSummary& process, std::int32_t id, bool checkUpdate);
    // The id of a list's item, or nothing (and a line saying so) when it is no 32-bit integer:
    // such an item names no process or equipment and is not listed.
    std::optional<std::int32_t> listedId(const Json& item, const char* what, std::size_t index);
    void addEquipmentItem(std::int32_t assetId, const std::string& name, const std::string& photoUrl);
    void showResults(bool empty);
    void showSearchFailure(const PlatformReply& reply, const OperationTexts& texts);

    // One medium of the walk: its transfer joins the walk's sequence, its body straight to its
    // staged file (nowhere when it is not stored); replies are handled in walk order.
    Routine fetchMedium(std::string url, std::string path, std::uint64_t estimate);
    // The reply of the oldest medium sent; every one sent so far.
    Routine settleMedium();
    Routine settleMedia();
    void completeDownload();
    // The end of a download that did not complete: the panel closes, Download shows again, the
    // stage goes (unless a commit of it was begun). Never ends the routine that calls it.
    void endDownload(bool discard);
    // Removes the stage of a download that ended, again a little later while a transfer's
    // temporary is still on its way out.
    Routine sweepStage(std::int32_t id);
    void note(const std::string& line);

    HomeSearchPorts ports_;
    RevisionHandOff& revisions_;
    ScreenLoader& screens_;
    Screen& screen_;
    HomeButtons& buttons_;
    HomeMessages& messages_;
    PlatformClient& platform_;
    Config& config_;
    const SearchNodes nodes_;
    DownloadState download_;
    // The scanner was left without a usable code: it lands on the activities display.
    bool error_ = false;
    // Searches and details awaited now; the busy sign shows while there is one.
    int awaited_ = 0;
    void awaiting(bool started);
    std::function<void()> showActivities_;
    // The download's chain, and the sweep of a stage after it ended.
    RoutineScope downloadScope_;
    RoutineScope sweepScope_;
    // Media of the walk sent and not yet handled, oldest first.
    struct SentMedium {
        MediaCall call;
        std::shared_ptr<HttpProgress> progress;
        std::string path;
    };
    std::deque<SentMedium> sentMedia_;
    // The revision of the last download, read when its steps arrived; null when the session's
    // documents came from elsewhere since.
    std::shared_ptr<const Revision> revision_;
    // Scanner results come from the platform's decoder: dropped once the screen is gone.
    LifeToken life_;
};

}  // namespace tolmo
