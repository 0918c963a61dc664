#pragma once
// The fixed nodes of the process screen, as its builder made them: the engine and the menu are
// handed these instead of looking nodes up by name. None is ever null.
#include "core/ui/node.h"

namespace tolmo {

struct ProcessNodes {
    // Header.
    Node* header = nullptr;
    Node* titleHome = nullptr;
    Node* textHome = nullptr;
    Node* startProcess = nullptr;
    Node* nameProcess = nullptr;
    Node* titleStepName = nullptr;
    Node* btMenu = nullptr;
    Node* menuFocus = nullptr;

    // The paged step view "Scroll-Snap": its value is the index of the panel in view.
    Node* scrollSnap = nullptr;
    Node* pages = nullptr;       // the panels of the paged step view, in order
    Node* pagination = nullptr;  // page indicator row: value is the row's x offset
    Node* btNext = nullptr;
    Node* btBack = nullptr;
    // Shown on the begin panel: starts the run as Next does.
    Node* btStart = nullptr;
    // Shown on the end panel: leaves the finished run for the home screen.
    Node* btEndHome = nullptr;

    // The warning, evidence and compliance-warning panels.
    Node* warning = nullptr;
    Node* titleWarning_t = nullptr;
    Node* textWarning_t = nullptr;
    Node* evidence = nullptr;
    Node* titleEvidence_t = nullptr;
    Node* textEvidence_t = nullptr;
    Node* btEvidence = nullptr;
    Node* warningCompliance = nullptr;
    Node* titleComplianceWarning_t = nullptr;
    Node* textComplianceWarning_t = nullptr;

    // Shown while a capture request waits for the camera (or the file picker).
    Node* panelCapture = nullptr;
    Node* titleCapture_t = nullptr;
    Node* textCapture_t = nullptr;
    Node* textPickerEmpty_t = nullptr;
    Node* btCaptureUse_t = nullptr;
    Node* btCaptureAgain_t = nullptr;
    Node* btCaptureDesktop = nullptr;
    // The captures the current step holds, shown while it holds any: their count, a thumbnail of
    // each (copies of "evidenceShot" in stepEvidenceShots: media is the file's full path, tagged
    // "photo" or "video") and a button for another capture.
    Node* stepEvidence = nullptr;
    Node* textStepEvidence_t = nullptr;
    Node* stepEvidenceShots = nullptr;
    Node* btStepEvidenceMore = nullptr;

    Node* canvasPaint[6] = {};
    Node* addInputField = nullptr;
    Node* removeInputField = nullptr;

    // The menu panel, its panels area (animator panels_a) and the sub-panels with their texts.
    Node* panelMenu = nullptr;
    Node* menuBackground = nullptr;
    Node* btCloseMenu = nullptr;
    Node* panels = nullptr;
    // Back from a sub-panel to the menu list.
    Node* btMenuBack = nullptr;
    Node* backMenu = nullptr;
    Node* menuTitle = nullptr;
    Node* menuText = nullptr;
    Node* btHelp = nullptr;
    Node* btHelpTitle = nullptr;
    Node* btHelpText = nullptr;
    Node* btEvidences = nullptr;
    Node* btEvidenceTitle = nullptr;
    Node* btEvidenceText = nullptr;
    Node* btNotes = nullptr;
    Node* btNoteTitle = nullptr;
    Node* btNoteText = nullptr;
    Node* btExit = nullptr;
    Node* btExitTitle = nullptr;
    Node* btExitText = nullptr;
    Node* backHelp = nullptr;
    Node* menuHelpTitle = nullptr;
    Node* scrollHelp = nullptr;
    Node* backNotes = nullptr;
    Node* menuNotesTitle = nullptr;
    Node* menuNotesText = nullptr;
    Node* notes = nullptr;
    Node* btMicOn = nullptr;
    Node* btMicOff = nullptr;
    // Why dictation is not offered; empty while it is.
    Node* micReason = nullptr;
    Node* backExit = nullptr;
    Node* menuExitTitle = nullptr;
    Node* menuExitText = nullptr;
    Node* menuExitButton = nullptr;
    Node* menuExitCancel = nullptr;

    // The full-screen picture and the message panel.
    Node* panelFullImage = nullptr;
    Node* imageFull = nullptr;
    Node* btCloseImageFull = nullptr;
    Node* panelModal = nullptr;
    Node* titleProblem = nullptr;
    Node* textProblem = nullptr;
    Node* btCloseModal = nullptr;
};

}  // namespace tolmo
