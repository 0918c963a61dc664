/*
 * Opens a sound file with libsndfile, checks what its header states, and reads it in one pass into
 * an AudioClip of interleaved floats. The handle closes on every return.
 */
#include "adapters/sndfile_audio.h"

#include <sndfile.h>

namespace tolmo {

namespace {

// Counted over both frames and channels: stereo may have 100 million frames, about 800 MB of
// floats.
constexpr sf_count_t kMaxSamples = 200'000'000;

bool isRiffWave(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
}

}  // namespace

Result<AudioClip> readWavFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return fail(std::string("cannot open (") + sf_strerror(nullptr) + ")");
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{f};
    // libsndfile opens other formats too, such as FLAC, so opening alone proves nothing.
    if (!isRiffWave(info.format)) return fail("not a WAVE file");
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) return fail("no audio frames");
    if (info.frames * info.channels > kMaxSamples) return fail("too long");
    AudioClip clip;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
    // Counts frames, not samples, and may give fewer than the header states; the resize below
    // drops the unread tail.
    const sf_count_t got = sf_readf_float(f, clip.samples.data(), info.frames);
    if (got <= 0) return fail("no audio read");
    clip.samples.resize(std::size_t(got) * std::size_t(info.channels));
    return clip;
}

}  // namespace tolmo
