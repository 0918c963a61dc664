// The Qt microphone: the device's sound turned into the decoder's 16 kHz mono samples, and a
// machine without a microphone refusing at once.
#include "app/qt_microphone.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tolmo::test {
namespace {

// Feeds made-up sine tones through DecoderFormat and checks the samples that come out, then tries
// to start a microphone on a machine that has none. The first two helpers build the input: one
// second of sound in the rate, channel count and sample type a case names. The conversion tests
// judge the result by length, peak and zero crossings, and by whether cutting the input into
// blocks changes anything. The device test needs no sound, only a quick refusal.
QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sample) {
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sample);
    return f;
}

// One second of a 440 Hz tone at 0.8 of full scale, the same on every channel.
QByteArray tone(const QAudioFormat& f) {
    // The buffer can start uninitialized because the loops below fill it exactly: 48 kHz stereo
    // float takes 48000 * 2 * 4 = 384000 bytes.
    QByteArray bytes(f.bytesForFrames(f.sampleRate()), Qt::Uninitialized);
    char* p = bytes.data();
    for (int i = 0; i < f.sampleRate(); ++i) {
        const double v = 0.8 * std::sin(2 * std::numbers::pi * 440 * i / f.sampleRate());
        // The pointer moves on after each channel, so samples are interleaved. One value serves
        // the whole frame, so mixing equal channels by averaging keeps the 0.8 level.
        for (int c = 0; c < f.channelCount(); ++c, p += f.bytesPerSample()) {
            if (f.sampleFormat() == QAudioFormat::Float) {
                const float x = static_cast<float>(v);
                std::memcpy(p, &x, 4);
            } else if (f.sampleFormat() == QAudioFormat::Int32) {
                const auto x = static_cast<std::int32_t>(v * 2147483647.0);
                std::memcpy(p, &x, 4);
            } else if (f.sampleFormat() == QAudioFormat::Int16) {
                const auto x = static_cast<std::int16_t>(std::lround(v * 32767));
                std::memcpy(p, &x, 2);
            } else {
                *reinterpret_cast<unsigned char*>(p) = static_cast<unsigned char>(std::lround(128 + v * 127));
            }
        }
    }
    return bytes;
}

struct FormatCase {
    const char* name;
    int rate;
    int channels;
    QAudioFormat::SampleFormat sample;
};

TEST(QtMicrophoneFormat, AnyDeviceFormatBecomesOneSecondOf16kHzMono) {
    const FormatCase cases[] = {
        {"16 kHz mono 16-bit", 16000, 1, QAudioFormat::Int16},
        {"48 kHz stereo float", 48000, 2, QAudioFormat::Float},
        {"44.1 kHz mono 32-bit", 44100, 1, QAudioFormat::Int32},
        {"8 kHz mono 8-bit", 8000, 1, QAudioFormat::UInt8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QAudioFormat f = format(c.rate, c.channels, c.sample);
        const QByteArray input = tone(f);

        app::DecoderFormat whole(f);
        const auto all = whole.convert(input);
        // One sample of slack covers rounding when the rates do not divide evenly, as with 44100 /
        // 16000 = 2.75625.
        EXPECT_NEAR(static_cast<double>(all.size()), 16000, 1);
        int peak = 0;
        for (auto s : all) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_NEAR(peak / 32767.0, 0.8, 0.05);
        // Zero crossings: 880 a second for 440 Hz, whatever the rate.
        int crossings = 0;
        // Zero counts as positive, so a wave that touches 0 on its way up or down is counted once.
        for (std::size_t i = 1; i < all.size(); ++i) crossings += (all[i - 1] < 0) != (all[i] < 0);
        EXPECT_NEAR(crossings, 880, 8);

        // Blocks that split frames give the same samples as one block.
        app::DecoderFormat pieces(f);
        std::vector<std::int16_t> joined;
        // For stereo float a frame is 8 bytes, so 1001 bytes hold 125 frames and one byte over.
        // The same converter must carry that byte into the next call.
        for (qsizetype at = 0; at < input.size(); at += 1001) {
            const auto part = pieces.convert(input.mid(at, 1001));
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(joined, all);
    }
}

TEST(QtMicrophoneFormat, SixteenKilohertzMono16BitPassesThroughUnchanged) {
    const QAudioFormat f = format(16000, 1, QAudioFormat::Int16);
    const QByteArray input = tone(f);
    app::DecoderFormat same(f);
    const auto out = same.convert(input);
    // The size is asserted first because the comparison below reads 32000 bytes from the output.
    ASSERT_EQ(out.size(), 16000u);
    EXPECT_EQ(std::memcmp(out.data(), input.constData(), input.size()), 0);
}

TEST(QtMicrophone, WithoutADeviceRefusesAtOnce) {
    app::QtMicrophone mic;
    EXPECT_EQ(mic.present(), !QMediaDevices::audioInputs().isEmpty());
    if (mic.present()) GTEST_SKIP() << "this machine has a microphone";
    const auto before = std::chrono::steady_clock::now();
    const Status started = mic.start([](const std::int16_t*, std::size_t) {}, [](const std::string&) {});
    EXPECT_FALSE(started.ok());
    EXPECT_EQ(started.error(), "no microphone");
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    // Stopping after a refused start must also be harmless.
    mic.stop();
}

}  // namespace
}  // namespace tolmo::test
