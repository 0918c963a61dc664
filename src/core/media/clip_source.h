/*
 * Gives a shared decoded clip the AudioSource interface and adds only a read cursor, so several
 * sources can play one clip independently.
 */
#pragma once
// A decoded clip played from memory.
#include <memory>

#include "core/platform/audio.h"

namespace tolmo {

class ClipSource : public AudioSource {
public:
    explicit ClipSource(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

    int sampleRate() const override { return clip_->sampleRate; }
    int channels() const override { return clip_->channels; }
    std::int64_t frames() const override { return clip_->frames(); }
    void seek(std::int64_t frame) override;
    std::size_t read(float* out, std::size_t count) override;

private:
    std::shared_ptr<const AudioClip> clip_;
    // The next frame to read; seek and read keep it within 0..frames().
    std::int64_t next_ = 0;
};

}  // namespace tolmo
