#pragma once
// Texts of the video player, in Portuguese, Spanish and English.
#include "core/runtime/language.h"

namespace tolmo::video_texts {

// A video file that is missing, damaged or of a kind the back end does not play.
inline constexpr Texts3 kVideoCannotPlay{"Não é possível reproduzir este vídeo", "No se puede reproducir este video",
                                         "This video cannot be played"};

}  // namespace tolmo::video_texts
