#pragma once
// Audio without a decoder library or a sound device: files the test names decode to silence of a
// given length, and outputs play by the scheduler's clock.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/audio.h"

namespace tolmo::test {

// Silence of a fixed length, read as it plays.
class SilentSource : public AudioSource {
public:
    SilentSource(int sampleRate, int channels, std::int64_t frames)
        : rate_(sampleRate), channels_(channels), frames_(frames) {}
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    std::int64_t frames() const override { return frames_; }
    void seek(std::int64_t frame) override;
    std::size_t read(float* out, std::size_t count) override;
    std::int64_t next() const { return next_; }

private:
    int rate_, channels_;
    std::int64_t frames_, next_ = 0;
};

// Results come through the scheduler's inbox, as a decoder thread would hand them over.
class FakeAudioDecoder : public AudioDecoder {
public:
    static constexpr int kRate = 8000;
    struct File {
        bool mp3 = true;  // else WAVE
        double seconds = 0;
        int channels = 1;
    };
    void add(const std::string& path, File file) { files[path] = file; }

    AsyncResult<Result<AudioSourcePtr>> openMp3(const std::string& path) override;
    AsyncResult<Result<AudioSourcePtr>> openWav(const std::string& path) override;
    AsyncResult<Result<AudioClip>> decodeMp3(const std::string& path) override;
    AsyncResult<Result<AudioClip>> decodeWav(const std::string& path) override;

    std::map<std::string, File> files;
    std::vector<std::string> asked;

private:
    AsyncResult<Result<AudioSourcePtr>> open(const std::string& path, bool mp3);
    AsyncResult<Result<AudioClip>> decode(const std::string& path, bool mp3);
};

class FakeAudioBackend;

// Plays by the scheduler's clock: the time runs from play to the end of the source.
class FakeAudioOutput : public AudioOutput {
public:
    explicit FakeAudioOutput(FakeAudioBackend* backend) : backend_(backend) {}
    ~FakeAudioOutput() override;

    void setSource(AudioSourcePtr s) override;
    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    double time() const override;
    void setTime(double seconds) override;
    void setVolume(double v) override { volume = v; }
    void setLoop(bool l) override { loop = l; }

    AudioSourcePtr source;
    double volume = 1;
    bool loop = false;
    int plays = 0;

private:
    double length() const { return source ? source->length() : 0; }
    double now() const;
    FakeAudioBackend* backend_;
    bool playing_ = false;
    double from_ = 0;       // position when the clock was last read into it
    double startedAt_ = 0;  // scheduler time of the last play
};

class FakeAudioBackend : public AudioBackend {
public:
    std::unique_ptr<AudioOutput> createOutput() override;
    // Outputs alive now, in the order they were made.
    std::vector<FakeAudioOutput*> outputs;
};

}  // namespace tolmo::test
