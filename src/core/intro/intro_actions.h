#pragma once
// The intro screen: the intro video, the version label, and the gate that admits a user with a
// session to the home screen, or explains why not (identification and problem panels).
#include <memory>
#include <string>

#include "core/platform/app_launcher.h"
#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/video_backend.h"
#include "core/runtime/life_token.h"
#include "core/runtime/routine.h"
#include "core/runtime/text.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Config;
class ReviewCheck;
class Screen;
class ScreenLoader;

// Length of the intro clip the app ships; the intro ends after it when video cannot play.
inline constexpr double kIntroClipSeconds = 3.0;

// What the intro gate uses; each may be absent (no video back end: the clip's length is waited
// instead). `introVideo`: the clip's source.
struct IntroPorts {
    Files* files = nullptr;
    VideoBackend* video = nullptr;
    AppLauncher* launcher = nullptr;
    DeviceInfo* device = nullptr;
    DiagnosticLog* log = nullptr;
    std::string introVideo;
};

class IntroActions : public Controller {
public:
    IntroActions(IntroPorts ports, Config& session, ReviewCheck& review, ScreenLoader& screens, Screen& screen);
    ~IntroActions() override;

    std::string lang = "pt";
    bool permited = false;
    Config* config = nullptr;

    // Screen elements.
    Node* introVideo = nullptr;
    Node* versionLabel = nullptr;
    Node* panelModal = nullptr;
    Node* panelModalText = nullptr;
    Node* titleModal = nullptr;
    Node* textModal = nullptr;
    Node* panelLogin = nullptr;
    Node* panelLoginText = nullptr;
    Node* titleLogin = nullptr;
    Node* textLogin = nullptr;
    // The language buttons; each one's text is the mark of the language its panel shows.
    Node* btLanguage = nullptr;
    Node* btLanguageModule = nullptr;

    void Start() override;
    void Update() override;

    void LoadScene(VideoPlayer* video);
    void SaveClient(const Text& type, const Text& client);
    void changeLanguage();
    void changeLanguageModule();
    void openTolmoLogin();
    void OnSuccess(const std::string& message);
    void OnError(const std::string& message);
    void closeModalLogin();

    // Whether the ambient file was read at start (an unreadable one counts as missing).
    bool ambientRead = false;

private:
    void gate();
    void show(Node* panel);
    Routine swapPanels(Node* from, Node* to, bool toModule);
    Routine introFallback(double seconds);
    void setVersionLabel();

    IntroPorts ports_;
    Config& session_;
    ReviewCheck& review_;
    ScreenLoader& screens_;
    Screen& screen_;
    std::unique_ptr<VideoPlayer> player_;
    bool videoEnded_ = false;
    bool admitted_ = false;
    // The launcher may answer after this screen is gone (a link arrived meanwhile): its callback
    // is guarded by this token, which dies with the controller.
    LifeToken life_;
};

}  // namespace tolmo
