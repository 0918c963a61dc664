/*
 * Stands in for decoding and playback with silence and arithmetic. The decoder looks a path up in
 * its map and posts the answer to the current scheduler, so a caller gets it only once the
 * scheduler runs. An output keeps a start position and a start time and works out its position
 * from the scheduler's clock when asked, so no timer or callback moves it along.
 */
#include "fakes/fake_audio.h"

#include <algorithm>
#include <cmath>

#include "core/runtime/scheduler.h"

namespace tolmo::test {

void SilentSource::seek(std::int64_t frame) {
    // Keeps next_ within 0..frames_, so the frames left in read() can't be negative.
    next_ = std::clamp<std::int64_t>(frame, 0, frames_);
}

// Counts frames, not samples: with 2 channels, 100 frames asked and 30 left, it writes 60 zeros
// and returns 30. At the end it returns 0.
std::size_t SilentSource::read(float* out, std::size_t count) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(std::int64_t(count), frames_ - next_));
    std::fill_n(out, n * static_cast<std::size_t>(channels_), 0.0f);
    next_ += std::int64_t(n);
    return n;
}

namespace {

template <class T>
AsyncResult<T> later(T value) {
    auto [promise, result] = makeAsync<T>();
    // The lambda is mutable so that it can move the value out when it runs.
    Scheduler::current().post([p = std::move(promise), v = std::move(value)]() mutable { p.set(std::move(v)); });
    return std::move(result);
}

}  // namespace

AsyncResult<Result<AudioSourcePtr>> FakeAudioDecoder::open(const std::string& path, bool mp3) {
    asked.push_back(path);
    auto it = files.find(path);
    if (it == files.end()) return later<Result<AudioSourcePtr>>(fail("cannot open " + path));
    if (it->second.mp3 != mp3) return later<Result<AudioSourcePtr>>(fail("not " + std::string(mp3 ? "MPEG" : "WAVE")));
    // Rounded to whole frames: 1.5 seconds at 8000 Hz is 12000 frames.
    const auto frames = static_cast<std::int64_t>(std::llround(it->second.seconds * kRate));
    AudioSourcePtr s = std::make_shared<SilentSource>(kRate, it->second.channels, frames);
    return later<Result<AudioSourcePtr>>(std::move(s));
}

AsyncResult<Result<AudioSourcePtr>> FakeAudioDecoder::openMp3(const std::string& path) {
    return open(path, true);
}

AsyncResult<Result<AudioSourcePtr>> FakeAudioDecoder::openWav(const std::string& path) {
    return open(path, false);
}

AsyncResult<Result<AudioClip>> FakeAudioDecoder::decodeMp3(const std::string& path) {
    return decode(path, true);
}

AsyncResult<Result<AudioClip>> FakeAudioDecoder::decodeWav(const std::string& path) {
    return decode(path, false);
}

AsyncResult<Result<AudioClip>> FakeAudioDecoder::decode(const std::string& path, bool mp3) {
    asked.push_back(path);
    auto it = files.find(path);
    if (it == files.end()) return later<Result<AudioClip>>(fail("cannot open " + path));
    if (it->second.mp3 != mp3) return later<Result<AudioClip>>(fail(mp3 ? "not MPEG audio" : "not a WAVE file"));
    AudioClip clip;
    clip.sampleRate = kRate;
    clip.channels = it->second.channels;
    // Samples are counted over all channels: half a second of stereo is 4000 frames and 8000
    // samples.
    clip.samples.assign(static_cast<std::size_t>(std::llround(it->second.seconds * kRate)) * std::size_t(clip.channels),
                        0.0f);
    return later<Result<AudioClip>>(std::move(clip));
}

FakeAudioOutput::~FakeAudioOutput() {
    // The backend holds plain pointers, so an output takes itself off the list as it dies. A
    // backend given here must outlive its outputs.
    if (backend_) std::erase(backend_->outputs, this);
}

double FakeAudioOutput::now() const {
    return Scheduler::current().now().count();
}

void FakeAudioOutput::setSource(AudioSourcePtr s) {
    source = std::move(s);
    playing_ = false;
    from_ = 0;
}

void FakeAudioOutput::play() {
    if (!source) return;
    // Taking the position first lets a second play() carry on from where the sound is. A sound
    // that has reached its end starts again from 0.
    from_ = time();
    if (from_ >= length()) from_ = 0;
    startedAt_ = now();
    playing_ = true;
    plays += 1;
}

void FakeAudioOutput::pause() {
    // Must come before playing_ is cleared, since time() returns the old from_ once playback is
    // off.
    from_ = time();
    playing_ = false;
}

void FakeAudioOutput::stop() {
    playing_ = false;
    from_ = 0;
}

bool FakeAudioOutput::isPlaying() const {
    // playing_ stays true when the sound runs out, so the end is found by comparing the position
    // with the length.
    return playing_ && (loop || from_ + (now() - startedAt_) < length());
}

double FakeAudioOutput::time() const {
    if (!playing_) return from_;
    const double t = from_ + (now() - startedAt_);
    // From 8 s in a 10 s source, 5 s later: a loop gives 3, otherwise the time stops at 10. The
    // length check avoids fmod by zero.
    if (loop && length() > 0) return std::fmod(t, length());
    return std::min(t, length());
}

void FakeAudioOutput::setTime(double seconds) {
    from_ = std::clamp(seconds, 0.0, length());
    // Restarts the elapsed time, or the seconds played before the jump would be added to the new
    // position.
    startedAt_ = now();
}

std::unique_ptr<AudioOutput> FakeAudioBackend::createOutput() {
    auto out = std::make_unique<FakeAudioOutput>(this);
    outputs.push_back(out.get());
    return out;
}

}  // namespace tolmo::test
