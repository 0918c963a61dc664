#pragma once
// The process screen's second controller, beside the engine: the screen's texts in the session
// language, the begin panel, and the menu with help for the step, further evidence, notes typed
// or dictated, and leaving the process.
#include <cstdint>
#include <string>

#include "core/engine/process_nodes.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/speech_recognizer.h"
#include "core/runtime/routine.h"
#include "core/ui/controller.h"

namespace tolmo {

class Config;
class DynamicContent;
class Screen;
class ScreenLoader;

// What the process menu uses; a build without a recogniser has no dictation.
struct ProcessMenuPorts {
    SpeechRecognizer* speech = nullptr;
    DiagnosticLog* log = nullptr;
};

class ProcessActions : public Controller {
public:
    ProcessActions(ProcessMenuPorts ports, ScreenLoader& screens, Config& config, DynamicContent& engine,
                   const ProcessNodes& nodes);
    ~ProcessActions() override;

    // Subscribes to the recogniser, sets the texts and shows the begin panel.
    void Start() override;
    // Ends a dictation whose step is no longer shown.
    void Update() override;
    // The texts and the recogniser's language, in the session language.
    void setLanguage();
    // Finds the begin step, records it as the engine's current step and adds the begin panel; a
    // revision without a begin step still gets the begin panel.
    void addBeginScroll();

    // Menu.
    void btMenu();
    void closeMenu();
    void closeMenuModal();
    void btEvidence();
    void btNotesClick();
    void btExitClick();
    void btExitClickYes();
    // Ways out: from a sub-panel back to the menu list (the exit confirmation's cancel too), the
    // begin panel's start (as Next), and the end panel's way home, which leaves as the exit does
    // and asks first only when a record of the run could not be stored.
    void btMenuBackClick();
    void btStartClick();
    void btEndHomeClick();
    Routine CallPanel(std::string type);
    Routine CloseProcess();

    // Dictation.
    void OnStartRecordingPressed();
    void OnPartialResult(const std::string& result);
    void OnFinalResult(const std::string& result);
    void OnAvailabilityChange(bool available);
    void OnAuthorizationStatusFetched(SpeechAuthorization status);
    void OnEndOfSpeech();
    void OnError(const std::string& error);

    // Message panel.
    void CloseModalBT();
    void CloseModal();

private:
    Routine captureAfterMenu();
    void showStartButton();
    // The start button's interactable flag and the reason shown when it is off.
    void showDictationOffer();
    // A result of a dictation begun on a step that is no longer shown is dropped: its step's record
    // may be written already, and the step shown now never asked for it.
    bool dictationStepShown(const char* what);

    ProcessMenuPorts ports_;
    ScreenLoader& screens_;
    Config& config_;
    DynamicContent& engine_;
    Screen& screen_;
    const ProcessNodes nodes_;
    SpeechRecognizer* speech_ = nullptr;
    // What the recogniser said last; unknown counts as yes.
    bool speechAvailable_ = true;
    bool speechAuthorized_ = true;
    SpeechAuthorization speechAuthorization_ = SpeechAuthorization::Authorized;
    // The engine's stepShown() when the last dictation began.
    std::uint64_t dictationStep_ = 0;
};

}  // namespace tolmo
