#include "core/process_menu/process_actions.h"

#include <algorithm>

#include "core/engine/dynamic_content.h"
#include "core/platform/ports.h"
#include "core/records/server_records.h"
#include "core/session/config.h"
#include "core/texts/menu_texts.h"
#include "core/ui/screen.h"
#include "core/ui/screen_loader.h"

namespace tolmo {

namespace {

// A fixed element of the screen; a screen that lacks it gets a hidden spare, so that nothing here
// dereferences null.
Node* element(Screen& s, const std::string& name) {
    if (Node* n = s.find(name)) return n;
    Node& spare = s.root().add(name);
    spare.active = false;
    return &spare;
}

}  // namespace

ProcessActions::ProcessActions(Ports& ports, ScreenLoader& screens, Config& config, DynamicContent& engine)
    : ports_(ports), screens_(screens), config_(config), engine_(engine), screen_(engine.screen()) {
    Screen& s = screen_;
    titleHome = element(s, "titleHome");
    textHome = element(s, "textHome");
    startProcess = element(s, "startProcess");
    nameProcess = element(s, "nameProcess");
    menuTitle = element(s, "menuTitle");
    menuText = element(s, "menuText");
    btHelpTitle = element(s, "btHelpTitle");
    btHelpText = element(s, "btHelpText");
    btEvidenceTitle = element(s, "btEvidenceTitle");
    btEvidenceText = element(s, "btEvidenceText");
    btNoteTitle = element(s, "btNoteTitle");
    btNoteText = element(s, "btNoteText");
    btExitTitle = element(s, "btExitTitle");
    btExitText = element(s, "btExitText");
    menuHelpTitle = element(s, "menuHelpTitle");
    menuNotesTitle = element(s, "menuNotesTitle");
    menuNotesText = element(s, "menuNotesText");
    menuExitTitle = element(s, "menuExitTitle");
    menuExitText = element(s, "menuExitText");
    menuExitButton = element(s, "menuExitButton");
    panelMenu = element(s, "panelMenu");
    panels = element(s, "panels");
    backMenu = element(s, "backMenu");
    backHelp = element(s, "backHelp");
    backNotes = element(s, "backNotes");
    backExit = element(s, "backExit");
    btHelp = element(s, "btHelp");
    btEvidences = element(s, "btEvidences");
    btNotes = element(s, "btNotes");
    btMicOn = element(s, "btMicOn");
    btMicOff = element(s, "btMicOff");
    panelResult = element(s, "Scroll-Snap");
    panelHome = element(s, "header");
    panelModal = element(s, "panelModal");

    element(s, "btMenu")->onClickTemplate([this] { btMenu(); });
    element(s, "btCloseMenu")->onClickTemplate([this] { closeMenu(); });
    element(s, "menuBackground")->onClickTemplate([this] { closeMenuModal(); });
    btEvidences->onClickTemplate([this] { btEvidence(); });
    btNotes->onClickTemplate([this] { btNotesClick(); });
    element(s, "btExit")->onClickTemplate([this] { btExitClick(); });
    menuExitButton->onClickTemplate([this] { btExitClickYes(); });
    btMicOn->onClickTemplate([this] { OnStartRecordingPressed(); });
    btMicOff->onClickTemplate([this] { OnStartRecordingPressed(); });
    // The message panel's button has both: the panel's clip, then the panel hidden.
    Node* closeModal = element(s, "btCloseModal");
    closeModal->onClickTemplate([this] { CloseModalBT(); });
    closeModal->onClickTemplate([this] { CloseModal(); });
    // The menu panel's closing clip ends with the panel hidden.
    panelMenu->animator.onEnd([this](const std::string& clip) {
        if (clip == "outro") panelMenu->active = false;
    });
}

ProcessActions::~ProcessActions() {
    if (!speech_) return;
    if (speech_->isRecording()) speech_->stopRecording();
    speech_->unsubscribe();
}

void ProcessActions::Start() {
    speech_ = ports_.speech;
    if (speech_) {
        SpeechEvents events;
        events.authorization = [this](SpeechAuthorization s) { OnAuthorizationStatusFetched(s); };
        events.availability = [this](bool available) { OnAvailabilityChange(available); };
        events.error = [this](const std::string& e) { OnError(e); };
        events.startError = [this](const std::string& e) { OnError(e); };
        events.final = [this](const std::string& r) { OnFinalResult(r); };
        events.partial = [this](const std::string& r) { OnPartialResult(r); };
        events.endOfSpeech = [this] { OnEndOfSpeech(); };
        speech_->subscribe(std::move(events));
        speech_->requestPermission();
    } else {
        engine_.notes->text.clear();
        btMicOn->interactable = false;
    }
    setLanguage();
    addBeginScroll();
}

void ProcessActions::setLanguage() {
    using namespace menu_texts;
    const Language l = languageOf(config_.language);
    titleHome->text = kTitleHome.in(l);
    textHome->text = kTextHome.in(l);
    textHome->text += orEmpty(config_.user_name);
    startProcess->text = kStartProcess.in(l);
    menuTitle->text = kMenuTitle.in(l);
    menuText->text = kMenuText.in(l);
    btHelpTitle->text = kHelpTitle.in(l);
    btHelpText->text = kHelpText.in(l);
    btEvidenceTitle->text = kEvidenceTitle.in(l);
    btEvidenceText->text = kEvidenceText.in(l);
    btNoteTitle->text = kNoteTitle.in(l);
    btNoteText->text = kNoteText.in(l);
    btExitTitle->text = kExitTitle.in(l);
    btExitText->text = kExitText.in(l);
    menuHelpTitle->text = kMenuHelpTitle.in(l);
    menuNotesTitle->text = kMenuNotesTitle.in(l);
    menuNotesText->text = kMenuNotesText.in(l);
    menuExitTitle->text = kMenuExitTitle.in(l);
    menuExitText->text = kMenuExitText.in(l);
    menuExitButton->text = kMenuExitButton.in(l);
    nameProcess->text = orEmpty(config_.processName);
    if (speech_) speech_->setLanguage(kSpeechLanguage.in(l));
}

void ProcessActions::addBeginScroll() {
    // The engine has taken the revision when it started, before this controller.
    const records::GetSteps& steps = engine_.returnSteps;
    const std::size_t n = std::min<std::size_t>(
        steps.total_records < 0 ? 0 : static_cast<std::size_t>(steps.total_records), steps.steps.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (steps.steps[i].steps_type != "begin") continue;
        engine_.actualStepId = steps.steps[i].id;
        engine_.stepsIds.push_back(steps.steps[i].id);
        break;
    }
    engine_.AddToBack("begin");
}

void ProcessActions::btMenu() {
    engine_.menuActivate = true;
    btHelp->active = true;
    btEvidences->active = true;
    btNotes->active = true;
    if (engine_.actualStep == "begin" || engine_.actualStep == "end") btNotes->active = false;
    if (!engine_.evidenceMenu) btEvidences->active = false;
    if (!engine_.helpMenu) btHelp->active = false;
    backMenu->active = true;
    backHelp->active = false;
    backNotes->active = false;
    // An exit confirmation left open by closing the menu would show over the list.
    backExit->active = false;
    panelMenu->active = true;
    screen_.play(*panelMenu, "intro");
}

void ProcessActions::closeMenu() {
    engine_.menuActivate = false;
    screen_.play(*panelMenu, "outro");
}

void ProcessActions::closeMenuModal() {
    if (backHelp->active)
        for (Node* item : screen_.findByTag("delete")) screen_.destroy(*item);
    engine_.menuActivate = false;
    panelMenu->active = false;
}

void ProcessActions::btEvidence() {
    closeMenu();
    screen_.start(captureAfterMenu());
}

Routine ProcessActions::captureAfterMenu() {
    co_await wait(Seconds{0.5});
    // The same type as the last capture request of the step.
    const std::string type = engine_.typeEvidence;
    engine_.btClickEvidence(type);
}

void ProcessActions::btNotesClick() {
    screen_.play(*panels, "outro");
    screen_.start(CallPanel("notes"));
}

void ProcessActions::btExitClick() {
    // Leaving drops a record that still cannot be stored: try it again, and say so when it fails.
    const bool unsaved = engine_.recordsPending() && !engine_.retryPendingRecords();
    menuExitText->text =
        (unsaved ? menu_texts::kMenuExitUnsavedText : menu_texts::kMenuExitText).in(languageOf(config_.language));
    screen_.play(*panels, "outro");
    screen_.start(CallPanel("exit"));
}

Routine ProcessActions::CallPanel(std::string type) {
    co_await wait(Seconds{0.2});
    if (type == "notes") {
        backNotes->active = true;
        backMenu->active = false;
        backHelp->active = false;
        backExit->active = false;
    } else if (type == "exit") {
        backExit->active = true;
        backMenu->active = false;
        backHelp->active = false;
        backNotes->active = false;
    }
    screen_.play(*panels, "intro");
}

void ProcessActions::btExitClickYes() {
    // The step shown is never recorded: what was captured on it goes, and so does what a failed
    // write of its record may have left. Records still waiting (the header, the end) were tried
    // again when the confirmation opened and stay for the upload whatever became of them.
    engine_.abandonStepEvidence();
    if (!engine_.recordsPending()) engine_.withdrawUnsavedRecord();
    engine_.warning->active = false;
    engine_.evidence->active = false;
    engine_.warningCompliance->active = false;
    closeMenu();
    screen_.start(CloseProcess());
}

Routine ProcessActions::CloseProcess() {
    co_await wait(Seconds{0.5});
    screen_.play(*panelResult, "outro");
    screen_.play(*panelHome, "outro");
    co_await wait(Seconds{0.4});
    config_.fromPage = "process";
    screens_.loadScreen("Home");
}

void ProcessActions::OnStartRecordingPressed() {
    if (!speech_) return;
    if (speech_->isRecording()) {
        speech_->stopRecording();
        showStartButton();
        return;
    }
    dictationStep_ = engine_.stepShown();
    speech_->startRecording();
    btMicOn->active = false;
    btMicOff->active = true;
}

void ProcessActions::Update() {
    if (!speech_ || !speech_->isRecording() || engine_.stepShown() == dictationStep_) return;
    speech_->stopRecording();
    showStartButton();
}

bool ProcessActions::dictationStepShown(const char* what) {
    if (engine_.stepShown() == dictationStep_) return true;
    if (ports_.log) ports_.log->log(std::string("Dictation: ") + what + " of an earlier step dropped");
    return false;
}

void ProcessActions::showStartButton() {
    btMicOn->active = true;
    btMicOff->active = false;
}

void ProcessActions::OnPartialResult(const std::string& result) {
    if (dictationStepShown("partial result")) engine_.notes->text = result;
}

void ProcessActions::OnFinalResult(const std::string& result) {
    if (dictationStepShown("final result")) engine_.notes->text = result;
}

// Either answer may come last: the start button needs both, so neither undoes the other's "no".
void ProcessActions::OnAvailabilityChange(bool available) {
    speechAvailable_ = available;
    btMicOn->interactable = speechAvailable_ && speechAuthorized_;
}

void ProcessActions::OnAuthorizationStatusFetched(SpeechAuthorization status) {
    speechAuthorized_ = status == SpeechAuthorization::Authorized;
    btMicOn->interactable = speechAvailable_ && speechAuthorized_;
}

void ProcessActions::OnEndOfSpeech() {
    showStartButton();
}

void ProcessActions::OnError(const std::string& error) {
    if (ports_.log) ports_.log->log("error: speech recogniser: " + error);
    showStartButton();
}

void ProcessActions::CloseModalBT() {
    screen_.play(*panelModal, "intro");
}

void ProcessActions::CloseModal() {
    panelModal->active = false;
}

}  // namespace tolmo
