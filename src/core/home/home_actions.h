#pragma once
// The home screen's texts and activities: each time the screen starts it sets every label in the
// session's language, greets the user, shows the tiles of the modules the user may open, opens the
// usage instructions unless the user chose not to see them again, opens the activities panel
// (with the return transition when the user comes back from the process screen), and polls the
// platform's call endpoint every 2 seconds. It also closes the modal message.
#include <vector>

#include "core/api/platform_call.h"
#include "core/platform/files.h"
#include "core/runtime/routine.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Config;
class PlatformClient;
class Screen;

class HomeActions : public Controller {
public:
    HomeActions(Screen& screen, Config& config, PlatformClient& platform, Files* files);

    Config* config = nullptr;

    Node* panelHome = nullptr;
    Node* panelModal = nullptr;
    Node* panelActivities = nullptr;
    Node* panelInstructions = nullptr;
    Node* screenCover = nullptr;
    // The element that plays the home panel's opening.
    Node* homeAnimation = nullptr;
    Node* checkTicked = nullptr;
    Node* checkUnticked = nullptr;
    Node* textHome = nullptr;
    Node* debugLabel = nullptr;
    Node* noModules = nullptr;
    // Polls sent, for whoever watches the screen.
    Node* callPoll = nullptr;

    void Start() override;

    void setLanguage();
    void verifyInstructions();
    // Also started by the QR scanner when it closes without a process code.
    Routine showActivities();
    void CheckAssets();
    void VerifyCalls();

    void CloseModalBT();
    void CloseModal();

private:
    Routine showInstructionsLater();
    void setIconBarReady(bool ready);
    Routine pollCalls();
    Routine sendPoll(ApiCall call);

    Screen& screen_;
    PlatformClient& platform_;
    Files* files_;
    // A poll is on its way: the next is not sent before it ends.
    bool pollWaiting_ = false;
};

}  // namespace tolmo
