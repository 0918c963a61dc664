/*
 * Turns clicks on the process screen and events of the speech recogniser into changes of the
 * screen's nodes and calls to the engine, which holds the run's state. The constructor wires the
 * buttons, Start subscribes to the recogniser and fills in the texts, and Update then follows the
 * engine's current step on every call. Changes of panel play a closing clip and leave the rest to
 * a routine that waits for it before it swaps the contents. Dictation remembers the step it began
 * on, and results that arrive once another step is shown are dropped. Leaving tries records still
 * waiting once more, asks for confirmation where needed, and loads the home screen after the
 * closing clips.
 */
#include "core/process_menu/process_actions.h"

#include <algorithm>

#include "core/engine/dynamic_content.h"
#include "core/records/server_records.h"
#include "core/session/config.h"
#include "core/texts/menu_texts.h"
#include "core/ui/screen.h"
#include "core/ui/screen_loader.h"

namespace tolmo {

// The handlers capture this controller, so the nodes must not fire them once it is gone. The node
// pointers are copied, while the screens, the configuration and the engine are held by reference
// and must outlive it.
ProcessActions::ProcessActions(ProcessMenuPorts ports, ScreenLoader& screens, Config& config, DynamicContent& engine,
                               const ProcessNodes& nodes)
    : ports_(ports), screens_(screens), config_(config), engine_(engine), screen_(engine.screen()), nodes_(nodes) {
    nodes_.btMenu->onClickTemplate([this] { btMenu(); });
    nodes_.btCloseMenu->onClickTemplate([this] { closeMenu(); });
    nodes_.menuBackground->onClickTemplate([this] { closeMenuModal(); });
    nodes_.btEvidences->onClickTemplate([this] { btEvidence(); });
    nodes_.btNotes->onClickTemplate([this] { btNotesClick(); });
    nodes_.btExit->onClickTemplate([this] { btExitClick(); });
    nodes_.menuExitButton->onClickTemplate([this] { btExitClickYes(); });
    nodes_.menuExitCancel->onClickTemplate([this] { btMenuBackClick(); });
    nodes_.btMenuBack->onClickTemplate([this] { btMenuBackClick(); });
    nodes_.btStart->onClickTemplate([this] { btStartClick(); });
    nodes_.btEndHome->onClickTemplate([this] { btEndHomeClick(); });
    // Both microphone buttons call the same toggle: the recogniser's own state decides between
    // start and stop, not the button pressed.
    nodes_.btMicOn->onClickTemplate([this] { OnStartRecordingPressed(); });
    nodes_.btMicOff->onClickTemplate([this] { OnStartRecordingPressed(); });
    // The message panel's button has both: the panel's clip, then the panel hidden.
    nodes_.btCloseModal->onClickTemplate([this] { CloseModalBT(); });
    nodes_.btCloseModal->onClickTemplate([this] { CloseModal(); });
    // The menu panel's closing clip ends with the panel hidden.
    Node* menu = nodes_.panelMenu;
    menu->animator.onEnd([menu](const std::string& clip) {
        if (clip == "outro") menu->active = false;
    });
}

// Stopping may still produce a final result. Unsubscribing afterwards keeps that result from
// reaching a destroyed controller. Without a recogniser, or before Start, there is nothing to
// undo.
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
        // Both kinds of error end the same way, with the start button back, so they share one
        // handler.
        events.startError = [this](const std::string& e) { OnError(e); };
        events.final = [this](const std::string& r) { OnFinalResult(r); };
        events.partial = [this](const std::string& r) { OnPartialResult(r); };
        events.endOfSpeech = [this] { OnEndOfSpeech(); };
        speech_->subscribe(std::move(events));
        // Asked only after subscribing, because the answer comes as an event and would otherwise
        // have no receiver.
        speech_->requestPermission();
    } else {
        nodes_.notes->text.clear();
        // Switched off here because showDictationOffer leaves the button alone when there is no
        // recogniser.
        nodes_.btMicOn->interactable = false;
    }
    // Must follow the assignment of speech_, since the texts and the recogniser's language are set
    // together.
    setLanguage();
    addBeginScroll();
    // Shows a first state before the recogniser has answered. Unknown counts as yes, so a device
    // with a recogniser offers dictation until an event says otherwise.
    showDictationOffer();
}

void ProcessActions::setLanguage() {
    using namespace menu_texts;
    const Language l = languageOf(config_.language);
    nodes_.titleHome->text = kTitleHome.in(l);
    nodes_.textHome->text = kTextHome.in(l);
    // The name is appended to a text assigned afresh just above, so calling this again does not
    // add it twice.
    nodes_.textHome->text += orEmpty(config_.user_name);
    nodes_.startProcess->text = kStartProcess.in(l);
    nodes_.menuTitle->text = kMenuTitle.in(l);
    nodes_.menuText->text = kMenuText.in(l);
    nodes_.btHelpTitle->text = kHelpTitle.in(l);
    nodes_.btHelpText->text = kHelpText.in(l);
    nodes_.btEvidenceTitle->text = kEvidenceTitle.in(l);
    nodes_.btEvidenceText->text = kEvidenceText.in(l);
    nodes_.btNoteTitle->text = kNoteTitle.in(l);
    nodes_.btNoteText->text = kNoteText.in(l);
    nodes_.btExitTitle->text = kExitTitle.in(l);
    nodes_.btExitText->text = kExitText.in(l);
    nodes_.menuHelpTitle->text = kMenuHelpTitle.in(l);
    nodes_.menuNotesTitle->text = kMenuNotesTitle.in(l);
    nodes_.menuNotesText->text = kMenuNotesText.in(l);
    nodes_.menuExitTitle->text = kMenuExitTitle.in(l);
    nodes_.menuExitText->text = kMenuExitText.in(l);
    nodes_.menuExitButton->text = kMenuExitButton.in(l);
    nodes_.menuExitCancel->text = kMenuExitCancel.in(l);
    nodes_.btMenuBack->text = kMenuBack.in(l);
    nodes_.btStart->text = kBeginStart.in(l);
    nodes_.btEndHome->text = kEndHome.in(l);
    nodes_.nameProcess->text = orEmpty(config_.processName);
    if (speech_) speech_->setLanguage(kSpeechLanguage.in(l));
}

void ProcessActions::addBeginScroll() {
    // The engine has taken the revision when it started, before this controller.
    const records::GetSteps& steps = engine_.steps();
    // The reported total is not trusted as an index bound: a total of 12 with 10 steps present
    // reads 10, and a negative total reads none.
    const std::size_t n = std::min<std::size_t>(
        steps.total_records < 0 ? 0 : static_cast<std::size_t>(steps.total_records), steps.steps.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (steps.steps[i].steps_type.kind() != StepKind::Begin) continue;
        engine_.setBeginStep(steps.steps[i].id);
        // The first begin step wins; later ones are ignored.
        break;
    }
    engine_.AddToBack("begin");
}

// Switches the entries on first and then hides those that do not apply, because an earlier opening
// on another step may have hidden them. Notes are left out on the begin and end panels; evidence
// and help follow the flags of the run state.
void ProcessActions::btMenu() {
    engine_.setMenuOpen(true);
    nodes_.btHelp->active = true;
    nodes_.btEvidences->active = true;
    nodes_.btNotes->active = true;
    if (engine_.runState().actualStep == "begin" || engine_.runState().actualStep == "end")
        nodes_.btNotes->active = false;
    if (!engine_.runState().evidenceMenu) nodes_.btEvidences->active = false;
    if (!engine_.runState().helpMenu) nodes_.btHelp->active = false;
    nodes_.backMenu->active = true;
    nodes_.backHelp->active = false;
    nodes_.backNotes->active = false;
    // An exit confirmation left open by closing the menu would show over the list.
    nodes_.backExit->active = false;
    nodes_.panelMenu->active = true;
    screen_.play(*nodes_.panelMenu, "intro");
}

// The panel stays active while its clip plays; the end handler set in the constructor hides it.
// The engine hears at once that the menu is closed.
void ProcessActions::closeMenu() {
    engine_.setMenuOpen(false);
    screen_.play(*nodes_.panelMenu, "outro");
}

// Closes without a clip, so it has to hide the panel itself. Help items are destroyed here, or the
// next visit to the help would add a second set to them.
void ProcessActions::closeMenuModal() {
    if (nodes_.backHelp->active)
        for (Node* item : screen_.findByTag("delete")) screen_.destroy(*item);
    engine_.setMenuOpen(false);
    nodes_.panelMenu->active = false;
}

void ProcessActions::btEvidence() {
    closeMenu();
    screen_.start(captureAfterMenu());
}

Routine ProcessActions::captureAfterMenu() {
    // Leaves time for the menu's closing clip before the capture opens. The type is read after the
    // wait, so it is the one in force when the request is made.
    co_await wait(Seconds{0.5});
    // The same type as the last capture request of the step.
    const std::string type = engine_.runState().typeEvidence;
    engine_.btClickEvidence(type);
}

// CallPanel swaps the contents 0.2 seconds later, once the closing clip has had time to cover the
// change.
void ProcessActions::btNotesClick() {
    screen_.play(*nodes_.panels, "outro");
    screen_.start(CallPanel("notes"));
}

void ProcessActions::btExitClick() {
    // Leaving drops a record that still cannot be stored: try it again, and say so when it fails.
    const bool unsaved = engine_.recordsPending() && !engine_.retryPendingRecords();
    // Set on every opening, so a warning from an earlier attempt does not stay after the record
    // has been stored.
    nodes_.menuExitText->text =
        (unsaved ? menu_texts::kMenuExitUnsavedText : menu_texts::kMenuExitText).in(languageOf(config_.language));
    screen_.play(*nodes_.panels, "outro");
    screen_.start(CallPanel("exit"));
}

void ProcessActions::btMenuBackClick() {
    // The list is already showing, so there is nothing to go back to.
    if (nodes_.backMenu->active) return;
    // The help items are built again when the help entry is chosen.
    if (nodes_.backHelp->active)
        for (Node* item : screen_.findByTag("delete")) screen_.destroy(*item);
    // The help entry marked the menu closed as it left the list.
    engine_.setMenuOpen(true);
    screen_.play(*nodes_.panels, "outro");
    screen_.start(CallPanel("menu"));
}

void ProcessActions::btStartClick() {
    // Update copies the state of the Next button to this one, but the click checks the source
    // itself, so a copy that is out of date cannot start the process.
    if (engine_.runState().actualStep != "begin" || !nodes_.btNext->interactable) return;
    engine_.BtNext();
}

void ProcessActions::btEndHomeClick() {
    if (engine_.runState().actualStep != "end") return;
    const bool unsaved = engine_.recordsPending() && !engine_.retryPendingRecords();
    if (!unsaved) {
        btExitClickYes();
        return;
    }
    // The warning is the menu's: open it on the exit confirmation.
    btMenu();
    btExitClick();
}

// Takes its argument by value: the routine goes on after its caller has returned, and a reference
// could dangle across the wait. Each known type leaves exactly one of the four sub-panels active.
// An unknown type changes none of them but still plays the opening clip.
Routine ProcessActions::CallPanel(std::string type) {
    co_await wait(Seconds{0.2});
    if (type == "menu") {
        nodes_.backMenu->active = true;
        nodes_.backHelp->active = false;
        nodes_.backNotes->active = false;
        nodes_.backExit->active = false;
    } else if (type == "notes") {
        nodes_.backNotes->active = true;
        nodes_.backMenu->active = false;
        nodes_.backHelp->active = false;
        nodes_.backExit->active = false;
    } else if (type == "exit") {
        nodes_.backExit->active = true;
        nodes_.backMenu->active = false;
        nodes_.backHelp->active = false;
        nodes_.backNotes->active = false;
    }
    screen_.play(*nodes_.panels, "intro");
}

void ProcessActions::btExitClickYes() {
    // The step shown is never recorded: what was captured on it goes, and so does what a failed
    // write of its record may have left. Records still waiting (the header, the end) were tried
    // again when the confirmation opened and stay for the upload whatever became of them.
    engine_.abandonStepEvidence();
    // With records still pending the withdrawal is skipped, so that they are not lost with the
    // abandoned step.
    if (!engine_.recordsPending()) engine_.withdrawUnsavedRecord();
    nodes_.warning->active = false;
    nodes_.evidence->active = false;
    nodes_.warningCompliance->active = false;
    // Also reached from the end panel with the menu never opened; the engine is then told again
    // that the menu is closed.
    closeMenu();
    screen_.start(CloseProcess());
}

// Takes 0.9 seconds in all: 0.5 for the menu to close, then 0.4 for the content and header to
// leave. The screen is loaded only after that, so the clips are not cut short.
Routine ProcessActions::CloseProcess() {
    co_await wait(Seconds{0.5});
    screen_.play(*nodes_.scrollSnap, "outro");
    screen_.play(*nodes_.header, "outro");
    co_await wait(Seconds{0.4});
    // Set before the load, so the value is in place when the next screen starts.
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
    // Noted before recording starts, so every result can be matched to the step it was spoken for.
    // Stopping keeps the value: a late final result is still accepted while that step is shown.
    dictationStep_ = engine_.stepShown();
    speech_->startRecording();
    // The buttons switch without waiting for the recogniser. If recording cannot start, the start
    // error arrives as an event and OnError switches them back.
    nodes_.btMicOn->active = false;
    nodes_.btMicOff->active = true;
}

void ProcessActions::Update() {
    const std::string& step = engine_.runState().actualStep;
    nodes_.btStart->active = step == "begin";
    nodes_.btStart->interactable = nodes_.btNext->interactable;
    nodes_.btEndHome->active = step == "end";
    // Moving to another step ends the dictation. The final result that stopping may bring is then
    // refused by dictationStepShown, because the step no longer matches.
    if (!speech_ || !speech_->isRecording() || engine_.stepShown() == dictationStep_) return;
    speech_->stopRecording();
    showStartButton();
}

bool ProcessActions::dictationStepShown(const char* what) {
    if (engine_.stepShown() == dictationStep_) return true;
    // The log gets the kind of result and not the words spoken.
    if (ports_.log) ports_.log->log(std::string("Dictation: ") + what + " of an earlier step dropped");
    return false;
}

void ProcessActions::showStartButton() {
    nodes_.btMicOn->active = true;
    nodes_.btMicOff->active = false;
}

void ProcessActions::OnPartialResult(const std::string& result) {
    // Each result replaces the whole field instead of adding to it, so the final result takes the
    // place of the partial ones shown before.
    if (dictationStepShown("partial result")) nodes_.notes->text = result;
}

void ProcessActions::OnFinalResult(const std::string& result) {
    if (dictationStepShown("final result")) nodes_.notes->text = result;
}

// Either answer may come last: the start button needs both, so neither undoes the other's "no".
void ProcessActions::OnAvailabilityChange(bool available) {
    speechAvailable_ = available;
    showDictationOffer();
}

void ProcessActions::OnAuthorizationStatusFetched(SpeechAuthorization status) {
    speechAuthorization_ = status;
    // Everything but an explicit yes counts as no, an undetermined answer included. The full
    // status is kept as well, because a restricted one gets its own reason.
    speechAuthorized_ = status == SpeechAuthorization::Authorized;
    showDictationOffer();
}

void ProcessActions::showDictationOffer() {
    using namespace menu_texts;
    const Language l = languageOf(config_.language);
    // A microphone the device lacks is reported as a restricted permission.
    const Texts3* reason = nullptr;
    // The first reason that applies is the one shown. A denied permission together with a missing
    // language reports the permission; an authorized recogniser without the language reports the
    // missing model and switches the button off. Only when no reason applies is the button on and
    // the text hidden.
    if (!speech_ || speechAuthorization_ == SpeechAuthorization::Restricted)
        reason = &kMicNoMicrophone;
    else if (!speechAuthorized_)
        reason = &kMicNoPermission;
    else if (!speechAvailable_)
        reason = &kMicNoModel;
    if (speech_) nodes_.btMicOn->interactable = reason == nullptr;
    nodes_.micReason->text = reason ? reason->in(l) : std::string();
    nodes_.micReason->active = reason != nullptr;
}

void ProcessActions::OnEndOfSpeech() {
    showStartButton();
}

void ProcessActions::OnError(const std::string& error) {
    if (ports_.log) ports_.log->log("error: speech recogniser: " + error);
    showStartButton();
}

void ProcessActions::CloseModalBT() {
    screen_.play(*nodes_.panelModal, "intro");
}

void ProcessActions::CloseModal() {
    nodes_.panelModal->active = false;
}

}  // namespace tolmo
