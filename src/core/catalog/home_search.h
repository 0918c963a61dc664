#pragma once
// The home screen's catalogue: the details of a process (from the platform or from its saved
// copy), its download with every medium and the pictogram catalogue, and the hand-over of the
// process to the process screen.
#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/http.h"
#include "core/records/steps_records.h"
#include "core/runtime/routine.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class App;
class Config;
class HomeButtons;
class HomeMessages;
class PlatformClient;
class Screen;
struct Revision;

// A steps or diagram reply longer than this is refused: the saved record holds both documents and
// must stay within a record file's limit.
inline constexpr std::size_t kMaxRevisionDocumentBytes = 24u << 20;

class HomeSearch : public Controller {
public:
    HomeSearch(App& app, Screen& screen, HomeButtons& buttons, HomeMessages& messages);
    ~HomeSearch() override;

    // Download state: a medium transfer is running, one of this download's transfers failed, the
    // fraction of the current transfer.
    bool download = false;
    bool errorDownload = false;
    float progress = 0.0f;
    std::shared_ptr<HttpProgress> currentRequest;

    // Details panel.
    Node* panelResume = nullptr;
    Node* titleResume = nullptr;
    Node* textIdProcess = nullptr;
    Node* textIdInternal = nullptr;
    Node* textPlaneName = nullptr;
    Node* textRevision = nullptr;
    Node* textEquipamentName = nullptr;
    Node* textDateCreated = nullptr;
    Node* textDateUpdate = nullptr;
    Node* textDuration = nullptr;
    Node* textStatus = nullptr;
    Node* btDownloadResume = nullptr;
    Node* btExecuteResume = nullptr;
    Node* textOverButtonsResume = nullptr;
    // Download panel and the cover shown while the process screen loads.
    Node* panelDownload = nullptr;
    Node* progressDownload = nullptr;
    Node* panelChangeScene = nullptr;
    // Results panel, for a process that no type knows.
    Node* panelResult = nullptr;
    Node* textNoProcesses = nullptr;

    void Update() override;

    // Details of a process: from its saved copy when there is one and no update is asked for (or
    // the device is offline), else from the platform.
    void btProcess(std::int32_t id, bool checkUpdate);
    Routine mountResume(std::string address, std::int32_t id, std::int32_t type, bool savedExists);
    void mountSavedResume(std::int32_t id);
    Routine ShowDetailsProcess();

    void btDownload();
    void btExecute();

private:
    Routine GetDiagram(std::string address);
    Routine GetSteps(std::string address);
    void SaveProcess();
    Routine InfoDownload();
    Routine DownloadImage(std::string url, std::string id);
    Routine DownloadAudio(std::string url, std::string id);
    Routine DownloadVideo(std::string url, std::string id);
    Routine DownloadPictograms();
    Routine CallScene();

    // One medium: the transfer, followed by the progress bar, and its file when it is stored.
    Routine fetchMedium(std::string url, std::string path);
    void completeDownload();
    void note(const std::string& line);

    App& app_;
    Screen& screen_;
    HomeButtons& buttons_;
    HomeMessages& messages_;
    PlatformClient& platform_;
    Config& config_;
    // The process whose files the running media walk writes.
    std::int32_t downloadId_ = 0;
    // The revision of the last download, read when its steps arrived; null when the session's
    // documents came from elsewhere since.
    std::shared_ptr<const Revision> revision_;
};

}  // namespace tolmo
