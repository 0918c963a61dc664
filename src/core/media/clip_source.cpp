/*
 * Copies frames out of the clip from a cursor that seek places and read moves on; at the end read
 * returns 0.
 */
#include "core/media/clip_source.h"

#include <algorithm>

namespace tolmo {

void ClipSource::seek(std::int64_t frame) {
    next_ = std::clamp<std::int64_t>(frame, 0, frames());
}

std::size_t ClipSource::read(float* out, std::size_t count) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(std::int64_t(count), frames() - next_));
    const auto ch = static_cast<std::size_t>(clip_->channels);
    // Samples are interleaved: in stereo, frame 100 starts at sample 200.
    std::copy_n(clip_->samples.begin() + static_cast<std::ptrdiff_t>(std::size_t(next_) * ch), n * ch, out);
    next_ += std::int64_t(n);
    return n;
}

}  // namespace tolmo
