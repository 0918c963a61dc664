/*
 * Decodes MPEG audio with libmpg123, either piece by piece or as a whole clip. openMp3File() hands
 * out a source only after open() has fixed the sample format and measured the length; the other
 * methods rely on that. decodeMp3File() is built on the same source and reads it from start to
 * end. A frame here is one sample for each channel, and positions and counts are in frames.
 */
#include "adapters/mpg123_audio.h"

#include <mpg123.h>

#include <mutex>
#include <vector>

namespace tolmo {

namespace {

// A decoded file of more samples than this is refused (about 35 minutes of 48 kHz stereo).
constexpr std::int64_t kMaxSamples = 200'000'000;

// call_once lets sources be opened from several threads while the library is initialized a single
// time.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

class Mpg123Source : public AudioSource {
public:
    // h_ is set early in open(), so this also releases the handle when a later step of open()
    // failed.
    ~Mpg123Source() override {
        if (h_) {
            mpg123_close(h_);
            mpg123_delete(h_);
        }
    }

    Status open(const std::string& path) {
        initOnce();
        int err = MPG123_OK;
        h_ = mpg123_new(nullptr, &err);
        if (!h_) return fail(std::string("mpg123: ") + mpg123_plain_strerror(err));
        // Gapless: the encoder's delay and padding are cut, so the length is the source's.
        mpg123_param(h_, MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET, 0.0);
        if (mpg123_open(h_, path.c_str()) != MPG123_OK) return failure("cannot open");
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(h_, &rate, &channels, &encoding) != MPG123_OK) return failure("not MPEG audio");
        // Keep this format for the whole stream.
        mpg123_format_none(h_);
        if (mpg123_format(h_, rate, channels, MPG123_ENC_FLOAT_32) != MPG123_OK) return failure("no float output");
        // A scan of every frame makes the length exact, also without a header frame.
        if (mpg123_scan(h_) != MPG123_OK) return failure("cannot scan");
        const off_t length = mpg123_length(h_);
        // mpg123_length() gives a negative value on error, which is caught here along with an
        // empty stream.
        if (length <= 0) return failure("no audio frames");
        // The length is per channel, so a stereo file may have up to 100,000,000 frames.
        if (std::int64_t(length) * channels > kMaxSamples) return failure("too long");
        rate_ = int(rate);
        channels_ = channels;
        frames_ = std::int64_t(length);
        return Ok{};
    }

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    std::int64_t frames() const override { return frames_; }

    // Positions are clamped to the stream: with 1000 frames, -5 goes to 0 and 1200 to 1000, where
    // the next read finds the end.
    void seek(std::int64_t frame) override {
        if (frame < 0) frame = 0;
        if (frame > frames_) frame = frames_;
        mpg123_seek(h_, off_t(frame), SEEK_SET);
    }

    // `count` is in frames: 512 frames of stereo are 512 * 8 = 4096 bytes. The result is less than
    // `count` at the end of the stream or on a decoding error.
    std::size_t read(float* out, std::size_t count) override {
        const std::size_t frameBytes = sizeof(float) * std::size_t(channels_);
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        std::size_t got = 0;
        const std::size_t want = count * frameBytes;
        while (got < want) {
            size_t done = 0;
            const int rc = mpg123_read(h_, bytes + got, want - got, &done);
            // The last read gives its data together with MPG123_DONE.
            got += done;
            // A format notice is not the end, so reading goes on.
            if (rc == MPG123_NEW_FORMAT) continue;
            if (rc != MPG123_OK || done == 0) break;
        }
        return got / frameBytes;
    }

private:
    // Needs a handle, so it serves only the errors after mpg123_new().
    Status failure(const char* what) {
        std::string detail = mpg123_strerror(h_);
        return fail(std::string(what) + " (" + detail + ")");
    }

    mpg123_handle* h_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace

Result<AudioSourcePtr> openMp3File(const std::string& path) {
    auto source = std::make_shared<Mpg123Source>();
    Status opened = source->open(path);
    if (!opened.ok()) return fail(opened.error());
    return AudioSourcePtr(std::move(source));
}

Result<AudioClip> decodeMp3File(const std::string& path) {
    Result<AudioSourcePtr> opened = openMp3File(path);
    if (!opened.ok()) return fail(opened.error());
    AudioSource& source = **opened;
    AudioClip clip;
    clip.sampleRate = source.sampleRate();
    clip.channels = source.channels();
    clip.samples.resize(std::size_t(source.frames()) * std::size_t(clip.channels));
    const std::size_t frames = source.read(clip.samples.data(), std::size_t(source.frames()));
    // Cuts the clip to what was really decoded: if 900 of 1000 stereo frames came, 1800 samples
    // remain rather than a tail of zeros.
    clip.samples.resize(frames * std::size_t(clip.channels));
    if (frames == 0) return fail("no audio decoded");
    return clip;
}

}  // namespace tolmo
