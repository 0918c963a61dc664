#pragma once
// Texts of the pending records view and of the export for support. The texts of every language
// are in po/, compiled in by make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::pending_texts {

// The activities panel's entry; the number of records follows, then, when some are damaged,
// kEntryDamaged and their number.
extern const Texts3 kEntry;
extern const Texts3 kEntryDamaged;
extern const Texts3 kTitle;
extern const Texts3 kIntro;
extern const Texts3 kNone;
extern const Texts3 kProcess;
extern const Texts3 kUnreadable;
extern const Texts3 kNoTime;

// What a record without a step name stands for, by its label.
extern const Texts3 kHeader;
extern const Texts3 kBegin;
extern const Texts3 kEnd;
extern const Texts3 kFinish;
extern const Texts3 kNoEvidence;
extern const Texts3 kOneEvidence;

// The number comes first.
extern const Texts3 kEvidences;

// A run's start follows.
extern const Texts3 kStarted;
extern const Texts3 kOneStep;

// The number comes first.
extern const Texts3 kSteps;

// Over the runs the platform took, below those still waiting.
extern const Texts3 kSentHeader;
extern const Texts3 kWaiting;

// A record file the synchronisation could not read, kept apart for support.
extern const Texts3 kDamaged;
extern const Texts3 kSent;

// The platform's description follows.
extern const Texts3 kRefused;
extern const Texts3 kRefusedBare;

// The reason follows.
extern const Texts3 kFailed;
extern const Texts3 kNoAnswer;
extern const Texts3 kUnclearAnswer;
extern const Texts3 kRecordUnreadable;
extern const Texts3 kEvidenceMissing;
extern const Texts3 kUploadFailed;
extern const Texts3 kNotRewritten;

// Export for support.
extern const Texts3 kExport;
extern const Texts3 kPickTitle;
extern const Texts3 kPickText;
extern const Texts3 kPickHere;
extern const Texts3 kExporting;

// The archive's path follows.
extern const Texts3 kExported;
extern const Texts3 kNothingToExport;

// The failure's reason follows; then kKept.
extern const Texts3 kNotWritten;
extern const Texts3 kFolderNotWritable;
extern const Texts3 kDiskFull;
extern const Texts3 kSourceUnreadable;
extern const Texts3 kOtherFailure;
extern const Texts3 kKept;

}  // namespace tolmo::pending_texts
