#pragma once
// Texts of the media players. The texts of every language are in po/, compiled in by
// make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::media_texts {

// An audio file that is missing, damaged or of a kind the player does not read.
extern const Texts3 kAudioCannotPlay;

}  // namespace tolmo::media_texts
