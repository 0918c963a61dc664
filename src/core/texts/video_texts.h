#pragma once
// Texts of the video player. The texts of every language are in po/, compiled in by
// make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::video_texts {

// A video file that is missing, damaged or of a kind the back end does not play.
extern const Texts3 kVideoCannotPlay;

}  // namespace tolmo::video_texts
