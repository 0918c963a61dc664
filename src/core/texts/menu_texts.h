#pragma once
// Texts of the process screen's header and menu. The texts of every language are in po/, compiled
// in by make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::menu_texts {

// Header.
extern const Texts3 kTitleHome;
// Followed by the user's name.
extern const Texts3 kTextHome;
extern const Texts3 kStartProcess;

// The menu list and its entries.
extern const Texts3 kMenuTitle;
extern const Texts3 kMenuText;
extern const Texts3 kHelpTitle;
extern const Texts3 kHelpText;
extern const Texts3 kEvidenceTitle;
extern const Texts3 kEvidenceText;
extern const Texts3 kNoteTitle;
extern const Texts3 kNoteText;
extern const Texts3 kExitTitle;
extern const Texts3 kExitText;

// Sub-panels.
extern const Texts3 kMenuHelpTitle;
extern const Texts3 kMenuNotesTitle;
extern const Texts3 kMenuNotesText;
extern const Texts3 kMenuExitTitle;
extern const Texts3 kMenuExitText;
extern const Texts3 kMenuExitButton;
// The exit confirmation while a record of the run still cannot be stored on the device.
extern const Texts3 kMenuExitUnsavedText;

// Ways out: back from a sub-panel to the list, the exit confirmation's cancel, the begin panel's
// start and the end panel's way home.
extern const Texts3 kMenuBack;
extern const Texts3 kMenuExitCancel;
extern const Texts3 kBeginStart;
extern const Texts3 kEndHome;

// Why the notes' microphone is off.
extern const Texts3 kMicNoMicrophone;
extern const Texts3 kMicNoPermission;
extern const Texts3 kMicNoModel;

// Language tag of the speech recogniser.
extern const Texts3 kSpeechLanguage;

}  // namespace tolmo::menu_texts
