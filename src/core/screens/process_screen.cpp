/*
 * Builds the "Process" screen: a node tree, the templates, then a DynamicContent engine and a
 * ProcessActions controller that share one set of node pointers and the session. Clicks on paging,
 * help, capture and picture nodes are wired here straight to the engine. The tree must exist
 * before the controllers, and the engine before ProcessActions, which takes a reference to it.
 * Callers receive either the screen alone or the screen together with pointers to both
 * controllers.
 */
#include "core/screens/process_screen.h"

#include <string>

#include "core/engine/dynamic_content.h"
#include "core/engine/process_nodes.h"
#include "core/engine/process_templates.h"
#include "core/log/execution_log_writer.h"
#include "core/process_menu/process_actions.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// The clip names matter beyond this helper: the handler on the full-picture panel compares the
// ended clip with "outro".
Node& hiddenPanel(Node& parent, const std::string& name) {
    Node& p = parent.add(name);
    p.active = false;
    p.animator.setClipLength("intro", 0.3);
    p.animator.setClipLength("outro", 0.3);
    return p;
}

// Adds the nodes under the root and records their addresses in a flat struct, so controllers need
// no lookup by name. The pointers own nothing and are good only while the tree lives. Addresses
// are kept while further siblings are added, so adding a node must not move earlier ones.
ProcessNodes buildNodes(Node& root) {
    ProcessNodes n;
    Node& header = root.add("header");
    n.header = &header;
    n.titleHome = &header.add("titleHome");
    n.textHome = &header.add("textHome");
    n.startProcess = &header.add("startProcess");
    n.nameProcess = &header.add("nameProcess");
    n.titleStepName = &header.add("titleStepName");
    n.btMenu = &header.add("btMenu");
    n.menuFocus = &header.add("menuFocus");
    n.menuFocus->active = false;

    Node& view = root.add("Scroll-Snap");
    // Position and limit both start at 0, leaving no range to move through until pages are filled
    // in.
    view.value = 0;
    view.maxValue = 0;
    n.scrollSnap = &view;
    n.pages = &view.add("pages");
    n.pagination = &view.add("pagination");

    // Back stays off on the begin panel.
    n.btBack = &root.add("btBack");
    n.btBack->interactable = false;
    n.btNext = &root.add("btNext");
    n.btStart = &root.add("btStart");
    // Of the forward buttons only btNext is left active at first; btStart and btEndHome wait to be
    // switched on.
    n.btStart->active = false;
    n.btEndHome = &root.add("btEndHome");
    n.btEndHome->active = false;

    Node& warning = root.add("warning");
    warning.active = false;
    n.warning = &warning;
    n.titleWarning_t = &warning.add("titleWarning_t");
    n.textWarning_t = &warning.add("textWarning_t");
    Node& evidence = root.add("evidence");
    evidence.active = false;
    n.evidence = &evidence;
    n.titleEvidence_t = &evidence.add("titleEvidence_t");
    n.textEvidence_t = &evidence.add("textEvidence_t");
    n.btEvidence = &evidence.add("btEvidence");
    // The evidence capture while the camera or the file picker waits; the screen capture is
    // offered for a control to bind to and shown by none.
    Node& capture = root.add("panelCapture");
    capture.active = false;
    n.panelCapture = &capture;
    n.titleCapture_t = &capture.add("titleCapture_t");
    n.textCapture_t = &capture.add("textCapture_t");
    n.textPickerEmpty_t = &capture.add("textPickerEmpty_t");
    n.btCaptureUse_t = &capture.add("btCaptureUse_t");
    n.btCaptureAgain_t = &capture.add("btCaptureAgain_t");
    n.btCaptureDesktop = &root.add("btCaptureDesktop");
    n.btCaptureDesktop->active = false;
    Node& held = root.add("stepEvidence");
    held.active = false;
    n.stepEvidence = &held;
    n.textStepEvidence_t = &held.add("textStepEvidence_t");
    n.stepEvidenceShots = &held.add("stepEvidenceShots");
    n.btStepEvidenceMore = &held.add("btStepEvidenceMore");
    Node& compliance = root.add("warningCompliance");
    compliance.active = false;
    n.warningCompliance = &compliance;
    n.titleComplianceWarning_t = &compliance.add("titleComplianceWarning_t");
    n.textComplianceWarning_t = &compliance.add("textComplianceWarning_t");

    // Names count from 1 and the array from 0: canvasPaint[0] is "canvasPaint1" and canvasPaint[5]
    // is "canvasPaint6". The bound must not exceed the array's length in ProcessNodes.
    for (int i = 0; i < 6; ++i) n.canvasPaint[i] = &root.add("canvasPaint" + std::to_string(i + 1));
    n.addInputField = &root.add("addInputField");
    n.addInputField->active = false;
    n.removeInputField = &root.add("removeInputField");
    n.removeInputField->active = false;

    Node& menu = hiddenPanel(root, "panelMenu");
    n.panelMenu = &menu;
    n.menuBackground = &menu.add("menuBackground");
    n.btCloseMenu = &menu.add("btCloseMenu");
    // This inner area has its own intro and outro clips, apart from those of the menu around it.
    // It is not made inactive itself, because panelMenu already starts that way.
    Node& area = menu.add("panels");
    area.animator.setClipLength("intro", 0.3);
    area.animator.setClipLength("outro", 0.3);
    n.panels = &area;
    n.btMenuBack = &area.add("btMenuBack");
    Node& list = area.add("backMenu");
    n.backMenu = &list;
    n.menuTitle = &list.add("menuTitle");
    n.menuText = &list.add("menuText");
    // The pointers are taken by reference so that the call fills the fields of the node struct
    // directly. Title and text become children of the button, not of the list. Their names are
    // passed in full because they don't always follow from the button's: "btEvidences" goes with
    // "btEvidenceTitle".
    const auto entry = [&list](const char* name, Node*& button, Node*& title, Node*& text, const char* titleName,
                               const char* textName) {
        button = &list.add(name);
        title = &button->add(titleName);
        text = &button->add(textName);
    };
    entry("btHelp", n.btHelp, n.btHelpTitle, n.btHelpText, "btHelpTitle", "btHelpText");
    entry("btEvidences", n.btEvidences, n.btEvidenceTitle, n.btEvidenceText, "btEvidenceTitle", "btEvidenceText");
    entry("btNotes", n.btNotes, n.btNoteTitle, n.btNoteText, "btNoteTitle", "btNoteText");
    entry("btExit", n.btExit, n.btExitTitle, n.btExitText, "btExitTitle", "btExitText");
    Node& help = area.add("backHelp");
    // Help, notes and exit are siblings of the list and all start inactive, so the entry list is
    // what the menu area first presents.
    help.active = false;
    n.backHelp = &help;
    n.menuHelpTitle = &help.add("menuHelpTitle");
    n.scrollHelp = &help.add("scrollHelp");
    Node& notes = area.add("backNotes");
    notes.active = false;
    n.backNotes = &notes;
    n.menuNotesTitle = &notes.add("menuNotesTitle");
    n.menuNotesText = &notes.add("menuNotesText");
    n.notes = &notes.add("notes");
    n.btMicOn = &notes.add("btMicOn");
    n.btMicOff = &notes.add("btMicOff");
    // The two microphone buttons start in opposite states, on active and off inactive; code that
    // switches one should switch the other.
    n.btMicOff->active = false;
    n.micReason = &notes.add("micReason");
    Node& exit = area.add("backExit");
    exit.active = false;
    n.backExit = &exit;
    n.menuExitTitle = &exit.add("menuExitTitle");
    n.menuExitText = &exit.add("menuExitText");
    n.menuExitButton = &exit.add("menuExitButton");
    n.menuExitCancel = &exit.add("menuExitCancel");

    Node& full = hiddenPanel(root, "panelFullImage");
    // The full picture's panel takes the canvas dimensions explicitly, unlike the other hidden
    // panels.
    full.width = kCanvasWidth;
    full.height = kCanvasHeight;
    n.panelFullImage = &full;
    n.imageFull = &full.add("imageFull");
    n.btCloseImageFull = &full.add("btCloseImageFull");

    Node& modal = hiddenPanel(root, "panelModal");
    n.panelModal = &modal;
    n.titleProblem = &modal.add("titleProblem");
    n.textProblem = &modal.add("textProblem");
    n.btCloseModal = &modal.add("btCloseModal");
    return n;
}

}  // namespace

// Empty services select the App's log writer. The two controller pointers are dropped here, and
// the screen alone is handed on.
std::unique_ptr<Screen> buildProcessScreen(App& app) {
    return makeProcessScreen(app, ProcessServices{}).screen;
}

// Each step feeds the next: the nodes go to both controllers, and the handlers below need the
// engine's reference.
ProcessScreen makeProcessScreen(App& app, ProcessServices services) {
    auto screen = std::make_unique<Screen>("Process", app.scheduler());
    const ProcessNodes nodes = buildNodes(screen->root());
    addProcessTemplates(*screen);

    // A log supplied by the caller stays the caller's: only its address is held, so it has to
    // outlive the use the engine makes of it.
    ExecutionLog& log = services.log ? *services.log : app.logWriter();
    Config& config = app.ensureConfig();
    const Ports& p = app.ports();
    // The members are filled by position, so this order must follow the declaration of
    // EnginePorts. The clock and the id source come from the App, the rest from the ports bag.
    const EnginePorts ports{p.files,         app.wallClock(), app.guids(),   p.freeSpace, p.camera,
                            p.screenCapture, p.images,        p.preferences, p.video,     p.audio,
                            p.audioDecoder,  p.device,        p.log};
    DynamicContent& engine = screen->addController<DynamicContent>(ports, config, app, *screen, log, nodes);
    ProcessActions& actions =
        screen->addController<ProcessActions>(ProcessMenuPorts{p.speech, p.log}, app, config, engine, nodes);

    // The handlers capture the engine and not the node struct, which is a local that ends with
    // this function.
    nodes.btNext->onClickTemplate([&engine] { engine.BtNext(); });
    nodes.btBack->onClickTemplate([&engine] { engine.BtBack(); });
    nodes.btHelp->onClickTemplate([&engine] { engine.btHelp(); });
    nodes.btCaptureDesktop->onClickTemplate([&engine] { engine.CaptureDesktop(); });
    nodes.btStepEvidenceMore->onClickTemplate([&engine] { engine.captureAnother(); });
    nodes.btCloseImageFull->onClickTemplate([&engine] { engine.btCloseImageFull(); });
    // The end of "intro" also arrives here and is passed over. Without the name test, the
    // after-close step would run as soon as the picture had finished opening.
    nodes.panelFullImage->animator.onEnd([&engine](const std::string& clip) {
        if (clip == "outro") engine.AfterCloseImageFull();
    });
    // Moving the unique_ptr moves ownership and not the Screen object, so node pointers and
    // captured references stay good. The engine and actions pointers own nothing and must not be
    // used once the screen is destroyed.
    return ProcessScreen{std::move(screen), &engine, &actions};
}

}  // namespace tolmo
