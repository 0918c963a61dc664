#pragma once
// Audio without a decoder library or a sound device.
#include <string>

#include "core/platform/audio.h"

namespace tolmo::test {

// "mp3:SECONDS" and "wav:SECONDS" decode to silent mono clips of that length at 8 kHz.
class FakeAudioDecoder : public AudioDecoder {
public:
    Result<AudioClip> decodeMp3(const std::string& bytes) const override { return decode(bytes, "mp3:"); }
    Result<AudioClip> decodeWav(const std::string& bytes) const override { return decode(bytes, "wav:"); }

private:
    static Result<AudioClip> decode(const std::string& bytes, const std::string& prefix);
};

// Plays by the test's clock: the test sets the time.
class FakeAudioOutput : public AudioOutput {
public:
    bool play(const AudioClip& clip, double fromSeconds) override {
        length = clip.length();
        now = fromSeconds;
        playing = true;
        return true;
    }
    void pause() override { playing = false; }
    void stop() override {
        playing = false;
        now = 0;
    }
    bool isPlaying() const override { return playing; }
    double time() const override { return now; }
    void setVolume(double v) override { volume = v; }

    double length = 0;
    double now = 0;
    double volume = 1;
    bool playing = false;
};

}  // namespace tolmo::test
