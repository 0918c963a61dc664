// The Qt audio output: without a sound device it runs on the frame clock, ends at the length and
// says so once; with one (a real device or PulseAudio's null sink) it plays, pauses, moves and
// ends by the sink's own time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "adapters/sndfile_audio.h"
#include "app/qt_audio_output.h"
#include "core/media/clip_source.h"
#include "fakes/fake_diagnostic_log.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

AudioSourcePtr shortWav() {
    Result<AudioClip> clip = readWavFile(std::string(TOLMO_FIXTURES_DIR) + "/media/short-2.5s.wav");
    EXPECT_TRUE(clip.ok());
    return std::make_shared<ClipSource>(std::make_shared<const AudioClip>(std::move(*clip)));
}

TEST(QtAudioOutput, WithoutASoundDeviceItRunsOnTheFrameClock) {
    Frames frames;
    FakeDiagnosticLog log;
    app::QtAudioBackend backend(frames.scheduler, &log, app::QtAudioBackend::Mode::Silent);
    auto a = backend.createOutput();
    auto b = backend.createOutput();
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_TRUE(log.contains("no sound device"));

    a->setSource(shortWav());
    a->play();
    frames.run(1.0);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 1.0, 0.02);
    a->pause();
    frames.run(1.0);
    EXPECT_NEAR(a->time(), 1.0, 0.02);
    a->setTime(2.0);
    a->play();
    frames.run(1.0);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_DOUBLE_EQ(a->time(), 2.5);
    // Played again after the end, it starts over.
    a->play();
    frames.run(0.5);
    EXPECT_NEAR(a->time(), 0.5, 0.02);

    b->setSource(shortWav());
    b->setLoop(true);
    b->play();
    frames.run(3.0);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_NEAR(b->time(), 0.5, 0.05);
}

TEST(QtAudioOutput, WithASoundDeviceItPlaysByTheSinksTime) {
    SteadyClock clock;
    Scheduler scheduler(clock);
    FakeDiagnosticLog log;
    app::QtAudioBackend backend(scheduler, &log);
    if (!backend.hasDevice()) GTEST_SKIP() << "no sound device";
    auto out = backend.createOutput();
    out->setSource(shortWav());
    out->setVolume(0.2);
    out->play();
    QTest::qWait(600);
    EXPECT_TRUE(out->isPlaying());
    EXPECT_GT(out->time(), 0.05);  // the sink starts after its own latency
    EXPECT_LT(out->time(), 1.2);
    out->pause();
    const double paused = out->time();
    QTest::qWait(300);
    EXPECT_NEAR(out->time(), paused, 0.05);
    out->setTime(2.0);
    out->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !out->isPlaying(); }, 3000));
    EXPECT_DOUBLE_EQ(out->time(), 2.5);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

}  // namespace
}  // namespace tolmo::test
