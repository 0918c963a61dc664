#pragma once
// WAVE files through libsndfile, read whole into 32-bit floats.
#include <string>

#include "core/platform/audio.h"

namespace tolmo {

Result<AudioClip> readWavFile(const std::string& path);

}  // namespace tolmo
