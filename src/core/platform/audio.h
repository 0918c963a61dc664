#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/runtime/result.h"

namespace tolmo {

// Float samples, interleaved.
struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    double length() const {
        return sampleRate && channels ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual Result<AudioClip> decodeMp3(const std::string& bytes) const = 0;
    virtual Result<AudioClip> decodeWav(const std::string& bytes) const = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool play(const AudioClip& clip, double fromSeconds) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual double time() const = 0;
    virtual void setVolume(double volume) = 0;
};

}  // namespace tolmo
