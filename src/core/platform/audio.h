#pragma once
// Audio: decoders that open files off the frame thread, and outputs that play sample sources.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/async.h"
#include "core/runtime/result.h"

namespace tolmo {

// Float samples, interleaved.
struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::int64_t frames() const { return channels ? std::int64_t(samples.size()) / channels : 0; }
    double length() const { return sampleRate ? double(frames()) / sampleRate : 0.0; }
};

// Sample frames an output reads as it plays. Once handed to an output only the output uses it.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual std::int64_t frames() const = 0;  // length in sample frames
    // The next read starts at this frame (clamped to the length).
    virtual void seek(std::int64_t frame) = 0;
    // Up to `count` frames of interleaved floats into `out`; fewer only at the end.
    virtual std::size_t read(float* out, std::size_t count) = 0;
    double length() const { return sampleRate() ? double(frames()) / sampleRate() : 0.0; }
};

using AudioSourcePtr = std::shared_ptr<AudioSource>;

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    // MPEG audio, decoded while it plays (the file is opened and scanned off the frame thread).
    virtual AsyncResult<Result<AudioSourcePtr>> openMp3(const std::string& path) = 0;
    // An uncompressed PCM RIFF/WAVE file, read whole.
    virtual AsyncResult<Result<AudioSourcePtr>> openWav(const std::string& path) = 0;
    // The whole MPEG audio file read and decoded at once.
    virtual AsyncResult<Result<AudioClip>> decodeMp3(const std::string& path) = 0;
    // The whole PCM RIFF/WAVE file read at once.
    virtual AsyncResult<Result<AudioClip>> decodeWav(const std::string& path) = 0;
};

// One player's output. At the end of a source that does not loop it stops, and its time reads the
// source's length until it is played, stopped or moved.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The source to play, from its start, not playing. Null clears it.
    virtual void setSource(AudioSourcePtr source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;  // keeps the position
    virtual void stop() = 0;   // back to the start
    virtual bool isPlaying() const = 0;
    virtual double time() const = 0;  // seconds
    virtual void setTime(double seconds) = 0;
    virtual void setVolume(double volume) = 0;  // 0..1
    virtual void setLoop(bool loop) = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::unique_ptr<AudioOutput> createOutput() = 0;
};

}  // namespace tolmo
