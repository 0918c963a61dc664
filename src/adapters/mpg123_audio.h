#pragma once
// MPEG audio through libmpg123: a source decoded as it is read, with exact length and seeking,
// and the whole file decoded at once. Samples are 32-bit floats in the stream's own channels
// and rate.
#include <string>

#include "core/platform/audio.h"

namespace tolmo {

Result<AudioSourcePtr> openMp3File(const std::string& path);
Result<AudioClip> decodeMp3File(const std::string& path);

}  // namespace tolmo
