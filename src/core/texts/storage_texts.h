#pragma once
// Texts of the low-storage message shown before a capture or a download. The body is the reason,
// the figures line, then the advice. The texts of every language are in po/, compiled in by
// make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::storage_texts {

extern const Texts3 kLowStorageTitle;

extern const Texts3 kNoRoomPhoto;
extern const Texts3 kNoRoomVideo;
extern const Texts3 kNoRoomDownload;

// "Livre: 12 MB. Necessário: 60 MB."
extern const Texts3 kFree;
extern const Texts3 kNeeded;

extern const Texts3 kFreeSomeSpace;

}  // namespace tolmo::storage_texts
