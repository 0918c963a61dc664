#pragma once
// Texts of the media players, in Portuguese, Spanish and English.
#include "core/runtime/language.h"

namespace tolmo::media_texts {

// An audio file that is missing, damaged or of a kind the player does not read.
inline constexpr Texts3 kAudioCannotPlay{"Não é possível reproduzir este áudio", "No se puede reproducir este audio",
                                         "This audio cannot be played"};

}  // namespace tolmo::media_texts
