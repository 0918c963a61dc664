#include "core/screens/process_screen.h"

#include <string>

#include "core/engine/dynamic_content.h"
#include "core/engine/process_templates.h"
#include "core/log/execution_log_writer.h"
#include "core/process_menu/process_actions.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

Node& hiddenPanel(Node& parent, const std::string& name) {
    Node& p = parent.add(name);
    p.active = false;
    p.animator.setClipLength("intro", 0.3);
    p.animator.setClipLength("outro", 0.3);
    return p;
}

void buildNodes(Node& root) {
    Node& header = root.add("header");
    header.add("titleHome");
    header.add("textHome");
    header.add("startProcess");
    header.add("nameProcess");
    header.add("titleStepName");
    header.add("btMenu");
    header.add("menuFocus").active = false;

    Node& view = root.add("Scroll-Snap");
    view.value = 0;
    view.maxValue = 0;
    view.add("pages");
    view.add("pagination");

    // Back stays off on the begin panel.
    root.add("btBack").interactable = false;
    root.add("btNext");

    Node& warning = root.add("warning");
    warning.active = false;
    warning.add("titleWarning_t");
    warning.add("textWarning_t");
    Node& evidence = root.add("evidence");
    evidence.active = false;
    evidence.add("titleEvidence_t");
    evidence.add("textEvidence_t");
    evidence.add("btEvidence");
    // The evidence capture while the camera or the file picker waits; the screen capture is
    // offered for a control to bind to and shown by none.
    Node& capture = root.add("panelCapture");
    capture.active = false;
    for (const char* name :
         {"titleCapture_t", "textCapture_t", "textPickerEmpty_t", "btCaptureUse_t", "btCaptureAgain_t"})
        capture.add(name);
    root.add("btCaptureDesktop").active = false;
    Node& compliance = root.add("warningCompliance");
    compliance.active = false;
    compliance.add("titleComplianceWarning_t");
    compliance.add("textComplianceWarning_t");

    for (int i = 1; i <= 6; ++i) root.add("canvasPaint" + std::to_string(i));
    root.add("addInputField").active = false;
    root.add("removeInputField").active = false;

    Node& menu = hiddenPanel(root, "panelMenu");
    menu.add("menuBackground");
    menu.add("btCloseMenu");
    Node& area = menu.add("panels");
    area.animator.setClipLength("intro", 0.3);
    area.animator.setClipLength("outro", 0.3);
    Node& list = area.add("backMenu");
    list.add("menuTitle");
    list.add("menuText");
    const char* entries[][3] = {{"btHelp", "btHelpTitle", "btHelpText"},
                                {"btEvidences", "btEvidenceTitle", "btEvidenceText"},
                                {"btNotes", "btNoteTitle", "btNoteText"},
                                {"btExit", "btExitTitle", "btExitText"}};
    for (const auto& e : entries) {
        Node& entry = list.add(e[0]);
        entry.add(e[1]);
        entry.add(e[2]);
    }
    Node& help = area.add("backHelp");
    help.active = false;
    help.add("menuHelpTitle");
    help.add("scrollHelp");
    Node& notes = area.add("backNotes");
    notes.active = false;
    notes.add("menuNotesTitle");
    notes.add("menuNotesText");
    notes.add("notes");
    notes.add("btMicOn");
    notes.add("btMicOff").active = false;
    Node& exit = area.add("backExit");
    exit.active = false;
    exit.add("menuExitTitle");
    exit.add("menuExitText");
    exit.add("menuExitButton");

    Node& full = hiddenPanel(root, "panelFullImage");
    full.width = kCanvasWidth;
    full.height = kCanvasHeight;
    full.add("imageFull");
    full.add("btCloseImageFull");

    Node& modal = hiddenPanel(root, "panelModal");
    modal.add("titleProblem");
    modal.add("textProblem");
    modal.add("btCloseModal");
}

}  // namespace

std::unique_ptr<Screen> buildProcessScreen(App& app) {
    return makeProcessScreen(app, ProcessServices{}).screen;
}

ProcessScreen makeProcessScreen(App& app, ProcessServices services) {
    auto screen = std::make_unique<Screen>("Process", app.scheduler());
    buildNodes(screen->root());
    addProcessTemplates(*screen);

    ExecutionLog& log = services.log ? *services.log : app.logWriter();
    Config& config = app.ensureConfig();
    DynamicContent& engine = screen->addController<DynamicContent>(app.ports(), config, app, *screen, log);
    ProcessActions& actions = screen->addController<ProcessActions>(app.ports(), app, config, engine);

    engine.btNext->onClickTemplate([&engine] { engine.BtNext(); });
    engine.btBack->onClickTemplate([&engine] { engine.BtBack(); });
    screen->find("btHelp")->onClickTemplate([&engine] { engine.btHelp(); });
    screen->find("btCaptureDesktop")->onClickTemplate([&engine] { engine.CaptureDesktop(); });
    screen->find("btCloseImageFull")->onClickTemplate([&engine] { engine.btCloseImageFull(); });
    engine.panelFullImage->animator.onEnd([&engine](const std::string& clip) {
        if (clip == "outro") engine.AfterCloseImageFull();
    });
    return ProcessScreen{std::move(screen), &engine, &actions};
}

}  // namespace tolmo
