#pragma once
// Texts of the process screen's step panels. The texts of every language are in po/, compiled in
// by make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::process_texts {

// Warning panel.
extern const Texts3 kActionTitle;
extern const Texts3 kChooseText;
extern const Texts3 kInformText;

// Evidence panel.
extern const Texts3 kEvidencePhoto;
extern const Texts3 kEvidenceVideo;

// Compliance warning panel, by step kind.
extern const Texts3 kComplianceNormal;
extern const Texts3 kComplianceInstruction;

// Header label once the end step is reached.
extern const Texts3 kProcessFinished;

// Begin and end panels.
extern const Texts3 kTitleProcessName;
extern const Texts3 kTitleEquipName;
extern const Texts3 kTitleUpdateDate;
extern const Texts3 kTitleTime;

// Instruction labels.
extern const Texts3 kInstructionWhat;
extern const Texts3 kInstructionHow;
extern const Texts3 kInstructionWhy;
extern const Texts3 kInstructionQuality;
extern const Texts3 kInstructionRisk;
extern const Texts3 kInstructionTime;
extern const Texts3 kInstructionNotes;

// PPE and tool item pages: the text is the prefix, the item's name, then kItemQuestionEnd.
extern const Texts3 kEpiTitle;
extern const Texts3 kEpiPrefix;
extern const Texts3 kToolTitle;
extern const Texts3 kToolPrefix;
// One string serves all three languages, since it has no words. It closes the colour first and the
// bold second, the reverse of the order in which the prefixes open them, and its question mark
// completes the Spanish opening one.
inline constexpr const char* kItemQuestionEnd = "?</color></b>";

// Question widgets.
extern const Texts3 kYes;
extern const Texts3 kNo;
extern const Texts3 kValidate;
extern const Texts3 kFieldEmpty;
extern const Texts3 kAnomalyQuestion;

// Messages of the value check.
extern const Texts3 kDecisionTitle;
extern const Texts3 kDecisionYes;
extern const Texts3 kDecisionNo;

// The value check could not be made: the entry is recorded and the technician chooses the way on.
extern const Texts3 kDecisionUnchecked;

// Why an entry cannot be checked, shown under the field and on the warning panel.
extern const Texts3 kValueNotWhole;
extern const Texts3 kValueOutOfRange;
extern const Texts3 kValueNotNumber;

// A revision that cannot go on from the current step (a branch or target naming no step, a PPE or
// tool step without items, a step kind the module does not know).
extern const Texts3 kInconsistentTitle;
extern const Texts3 kInconsistentText;

// Evidence capture: the hint after the first capture of a run, and the failure message, whose text
// is kCaptureFailedPrefix, the reason, then kCaptureFailedEnd.
extern const Texts3 kCaptureSavedTitle;
extern const Texts3 kCaptureSavedText;
extern const Texts3 kCaptureFailedTitle;
extern const Texts3 kCaptureFailedPrefix;
// Must follow the reason, or the tags opened by the prefix stay open. It adds no full stop, so
// that has to come with the reason.
inline constexpr const char* kCaptureFailedEnd = "</color></b>";

// Reasons of a failed capture found by the module itself. A reason given with a detail (the
// system's error text) is followed by " (", the detail and ").".
extern const Texts3 kNoCameraService;
extern const Texts3 kMediaUnreadable;
extern const Texts3 kMediaEmpty;
extern const Texts3 kEvidenceNotSaved;
extern const Texts3 kScreenNotCaptured;

// The capture panel shown while the camera, or the file picker of a device without one, waits.
extern const Texts3 kCaptureTitlePhoto;
extern const Texts3 kCaptureTitleVideo;
extern const Texts3 kCaptureCameraPhoto;
extern const Texts3 kCaptureCameraVideo;
extern const Texts3 kCapturePickPhoto;
extern const Texts3 kCapturePickVideo;
extern const Texts3 kPickerEmpty;
extern const Texts3 kCaptureUse;
extern const Texts3 kCaptureRetake;
extern const Texts3 kCaptureOtherFile;

// The count of the captures the current step holds: "1 foto", or the number, a space and the
// plural ("3 fotos"); both kinds are joined by " · ".
extern const Texts3 kStepEvidenceOnePhoto;
extern const Texts3 kStepEvidencePhotos;
extern const Texts3 kStepEvidenceOneVideo;
extern const Texts3 kStepEvidenceVideos;

}  // namespace tolmo::process_texts
