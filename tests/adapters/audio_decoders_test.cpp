// The MPEG audio and WAVE decoders on the fixture files of tests/fixtures/media (made by
// make_audio.sh): lengths, seeking, whole decoding, files they must refuse, and the thread that
// hands results to the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adapters/mpg123_audio.h"
#include "adapters/sndfile_audio.h"
#include "adapters/threaded_audio_decoder.h"
#include "core/media/player_parts.h"
#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

std::string media(const std::string& name) {
    return std::string(TOLMO_FIXTURES_DIR) + "/media/" + name;
}

// The largest gap between two samples at the same index, so one stray sample decides the result;
// both buffers must hold at least n floats, and n = 0 gives 0.
double maxDifference(const float* a, const float* b, std::size_t n) {
    double d = 0;
    for (std::size_t i = 0; i < n; ++i) d = std::max(d, double(std::fabs(a[i] - b[i])));
    return d;
}

TEST(AudioDecoders, LengthsOfTheFixtureFiles) {
    Result<AudioSourcePtr> mp3 = openMp3File(media("track-187s.mp3"));
    ASSERT_TRUE(mp3.ok()) << mp3.error();
    EXPECT_EQ((*mp3)->sampleRate(), 8000);
    EXPECT_EQ((*mp3)->channels(), 1);
    EXPECT_EQ((*mp3)->frames(), 187 * 8000);  // exact: the encoder's delay and padding are cut
    // The label takes whole seconds, so the cast drops any fraction: 187 = 3 * 60 + 7 gives
    // "03:07".
    EXPECT_EQ(timeLabel(int((*mp3)->length())), "03:07");

    Result<AudioClip> wav = readWavFile(media("short-2.5s.wav"));
    ASSERT_TRUE(wav.ok()) << wav.error();
    EXPECT_EQ(wav->sampleRate, 8000);
    EXPECT_EQ(wav->channels, 1);
    // 2.5 s at 8000 frames a second.
    EXPECT_EQ(wav->frames(), 20000);
    // The right number of frames could still be silence; a peak above 0.3 shows that real signal
    // was decoded.
    EXPECT_GT(*std::max_element(wav->samples.begin(), wav->samples.end()), 0.3f);
}

// The whole decode serves as the reference: what the stream reads after a seek must match the same
// stretch of it.
TEST(AudioDecoders, SeekingToTheMiddleOfAnMp3ContinuesFromTheMiddle) {
    Result<AudioClip> whole = decodeMp3File(media("track-187s.mp3"));
    ASSERT_TRUE(whole.ok()) << whole.error();
    // Stops the test here on a wrong length, since the comparison below indexes straight into
    // these samples, up to 748321 + 4000 = 752321.
    ASSERT_EQ(whole->frames(), 187 * 8000);

    Result<AudioSourcePtr> stream = openMp3File(media("track-187s.mp3"));
    ASSERT_TRUE(stream.ok());
    // Frame 748321, which is 4321 frames past a whole second. The file is mono, so a frame index
    // is also an index into the samples.
    const std::size_t middle = 93 * 8000 + 4321;
    const std::size_t n = 4000;
    std::vector<float> read(n);
    (*stream)->seek(std::int64_t(middle));
    ASSERT_EQ((*stream)->read(read.data(), n), n);
    // Compared within a tolerance, so the two ways of decoding need not agree to the last bit.
    EXPECT_LT(maxDifference(read.data(), whole->samples.data() + middle, n), 1e-3);
    // The tone steps every second: the start sounds different.
    EXPECT_GT(maxDifference(read.data(), whole->samples.data(), n), 0.1);

    // Reading on from there, and to the end, gives the rest of the track.
    (*stream)->seek(whole->frames() - 1000);
    std::vector<float> tail(5000);
    // The buffer is larger than the 1000 frames left: the read comes back short, and the next one
    // returns 0 to mark the end.
    EXPECT_EQ((*stream)->read(tail.data(), tail.size()), 1000u);
    EXPECT_EQ((*stream)->read(tail.data(), tail.size()), 0u);
}

TEST(AudioDecoders, QuestionAudioOfThirtySecondsMonoOrStereo) {
    for (const char* name : {"question-30s-mono.mp3", "question-30s-stereo.mp3"}) {
        SCOPED_TRACE(name);
        Result<AudioClip> clip = decodeMp3File(media(name));
        ASSERT_TRUE(clip.ok()) << clip.error();
        // Length counts frames, not single samples: were both channels counted, the stereo file
        // would come out at 60 s.
        EXPECT_DOUBLE_EQ(clip->length(), 30.0);
        EXPECT_EQ(timeLabel(int(clip->length())), "00:30");
        EXPECT_EQ(clip->channels, std::string(name).find("stereo") != std::string::npos ? 2 : 1);
    }
}

// A refusal comes back as a failed result, from the streaming and the whole-file entry points
// alike.
TEST(AudioDecoders, FilesTheyMustRefuse) {
    test::TempDir dir;
    const std::string mp3 = test::readFile(media("track-187s.mp3"));
    test::writeFile(dir.path() / "text.mp3", std::string(5000, 'x'));
    test::writeFile(dir.path() / "empty.mp3", "");
    test::writeFile(dir.path() / "fake.wav", "RIFF\x10\0\0\0WAVEfmt ");
    const std::string missing = (dir.path() / "missing.mp3").string();

    // Besides missing, empty and plain text files, a valid WAVE file must be refused as MPEG
    // audio; the loop below does the reverse with an MP3.
    for (const std::string& path :
         {missing, (dir.path() / "text.mp3").string(), (dir.path() / "empty.mp3").string(), media("short-2.5s.wav")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(openMp3File(path).ok());
        EXPECT_FALSE(decodeMp3File(path).ok());
    }
    for (const std::string& path : {(dir.path() / "fake.wav").string(), media("track-187s.mp3"), missing}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(readWavFile(path).ok());
    }
}

// Six jobs are queued at once, good and bad mixed, to show that a failed one does not keep those
// after it from finishing.
TEST(AudioDecoders, TheDecoderThreadHandsResultsToTheFrameLoop) {
    test::SteadyFrames frames;
    // Declared after the frames, so it is destroyed before the scheduler it was given.
    ThreadedAudioDecoder decoder(frames.scheduler);
    auto stream = decoder.openMp3(media("track-187s.mp3"));
    auto wav = decoder.openWav(media("short-2.5s.wav"));
    auto clip = decoder.decodeMp3(media("question-30s-stereo.mp3"));
    auto bad = decoder.decodeMp3(media("short-2.5s.wav"));
    auto wave = decoder.decodeWav(media("short-2.5s.wav"));
    auto notWave = decoder.decodeWav(media("question-30s-mono.mp3"));
    // No frame has run yet, so nothing can have been handed over, however fast the thread is.
    EXPECT_FALSE(stream.ready());
    // Waits for the job sent last only; the checks that follow rely on the earlier results having
    // arrived by then.
    ASSERT_TRUE(frames.runUntil([&] { return notWave.ready(); }));
    ASSERT_TRUE(stream.ready() && wav.ready() && clip.ready());
    ASSERT_TRUE(stream.get().ok());
    EXPECT_EQ(stream.get().value()->frames(), 187 * 8000);
    ASSERT_TRUE(wav.get().ok());
    EXPECT_EQ(wav.get().value()->frames(), 20000);
    ASSERT_TRUE(clip.get().ok());
    EXPECT_EQ(clip.get().value().channels, 2);
    EXPECT_FALSE(bad.get().ok());
    // A question's WAVE audio is read whole, as the question-audio player takes it.
    ASSERT_TRUE(wave.ready() && wave.get().ok()) << (wave.ready() ? wave.get().error() : "");
    EXPECT_EQ(wave.get().value().frames(), 20000);
    EXPECT_DOUBLE_EQ(wave.get().value().length(), 2.5);
    EXPECT_GT(*std::max_element(wave.get().value().samples.begin(), wave.get().value().samples.end()), 0.3f);
    ASSERT_TRUE(notWave.ready());
    EXPECT_FALSE(notWave.get().ok());
}

}  // namespace
}  // namespace tolmo
