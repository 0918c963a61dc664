// The question-audio player on a virtual clock: the file from "AudioLink", the time display,
// the end of a track, pause and resume with the fade-out, and a file that is not MPEG audio.
#include <gtest/gtest.h>

#include "audio_rig.h"
#include "core/media/music_manager.h"

namespace tolmo::test {
namespace {

// Runs the player frame by frame on a virtual clock, sixty frames to a second, and checks its
// fields, its nodes and the fake output. The rig gives the fake decoder a file's format, length
// and channels, stores its path under "AudioLink" and makes the widget. The track enters the play
// list only after the wait that follows the start, so the playback tests let that wait pass before
// they click the toggle, then run frames and read what the label shows.
constexpr const char* kLink = "/data/process/41-q4.mp3";

struct ManagerRig : AudioRig {
    // The format is set apart from the name: with mp3 false the path still ends in ".mp3", but the
    // decoder holds something else there.
    explicit ManagerRig(double seconds = 30, int channels = 1, bool mp3 = true) {
        decoder.add(kLink, {mp3, seconds, channels});
        preferences.setString("AudioLink", kLink);
        manager = &make<MusicManager>();
    }
    // Past the one-second wait and the decoder's answer.
    void loaded() { run(1.1); }
    std::string label() { return in("musicManager", "nowPlaying_t").text; }
    Node& toggle() { return in("musicManager", "btToggle"); }
    // Not owned: the rig's widget set holds the widget, so the pointer is good as long as the rig
    // is.
    MusicManager* manager;
};

TEST(MusicManager, ReadsTheLinkOneSecondAfterStartAndShowsNothingUntilPlayed) {
    ManagerRig r;
    r.frame();
    EXPECT_EQ(r.manager->trackNumber, -1);
    EXPECT_EQ(r.label(), "---");
    r.run(0.9);
    // 1 + 54 frames make 55, short of the 60 in a second; the next 12 bring 67 and the request.
    EXPECT_TRUE(r.decoder.asked.empty());
    r.run(0.2);
    EXPECT_EQ(r.decoder.asked, std::vector<std::string>{kLink});
    ASSERT_EQ(r.manager->playList.size(), 1u);
    EXPECT_EQ(r.label(), "---");
    EXPECT_FALSE(r.output().isPlaying());
    EXPECT_DOUBLE_EQ(r.output().volume, 0.5);
    EXPECT_FALSE(r.output().loop);

    r.toggle().click();
    r.frame();
    EXPECT_EQ(r.manager->trackNumber, 0);
    // The four trailing spaces belong to the text, so the comparisons here must keep them.
    EXPECT_EQ(r.label(), "00:00/00:30    ");
    EXPECT_TRUE(r.in("musicManager", "iconPause").active);
}

TEST(MusicManager, AThirtySecondTrackEndsAfterThirtySecondsMonoOrStereo) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        ManagerRig r(30, channels);
        r.loaded();
        r.toggle().click();
        r.run(29.5);
        // Fractions are dropped, not rounded: 29.5 seconds in still reads 00:29.
        EXPECT_EQ(r.label(), "00:29/00:30    ");
        // Two channels double the samples, not the seconds. A length taken from the interleaved
        // sample count would give 60 for stereo.
        EXPECT_DOUBLE_EQ(r.in("musicManager", "nowPlayingBar").maxValue, 30);
        EXPECT_EQ(r.output().plays, 1);
        // With the defaults the one track plays again from the start.
        r.run(1.0);
        // 30.5 seconds after the click the track has passed its end once, so the output was
        // started a second time.
        EXPECT_EQ(r.output().plays, 2);
        EXPECT_TRUE(r.manager->isPlaying);
        EXPECT_EQ(r.label(), "00:00/00:30    ");
    }
}

TEST(MusicManager, WithoutAutoAdvanceTheEndPauses) {
    ManagerRig r;
    r.manager->autoAdvance = false;
    r.loaded();
    r.toggle().click();
    r.run(31);
    EXPECT_FALSE(r.manager->isPlaying);
    EXPECT_TRUE(r.in("musicManager", "iconPlay").active);
}

TEST(MusicManager, PlayingAgainResumesFromThePausedPosition) {
    ManagerRig r;
    r.loaded();
    r.toggle().click();
    r.run(12.3);
    r.toggle().click();  // pause
    // The tolerance of 0.05 seconds is three frames.
    EXPECT_NEAR(r.manager->saveTime, 12.3, 0.05);
    // The output runs out its fade-out time at the full volume, then stops.
    r.run(0.5);
    // Half a second into the fade-out the output still runs; 1.1 seconds after the pause it must
    // have stopped.
    EXPECT_TRUE(r.output().isPlaying());
    EXPECT_DOUBLE_EQ(r.output().volume, 0.5);
    r.run(0.6);
    EXPECT_FALSE(r.output().isPlaying());
    r.run(5);
    // The label keeps the saved position while paused, although more than six seconds have gone
    // by.
    EXPECT_EQ(r.label(), "00:12/00:30    ");

    r.toggle().click();
    r.frame();
    EXPECT_NEAR(r.output().time(), 12.3, 0.05);
    r.run(3);
    EXPECT_EQ(r.label(), "00:15/00:30    ");
}

TEST(MusicManager, PlayingDuringTheFadeOutKeepsItPlaying) {
    ManagerRig r;
    r.loaded();
    r.toggle().click();
    r.run(4);
    r.toggle().click();
    r.run(0.5);
    r.toggle().click();
    // Long enough to pass the moment at which the earlier pause would have stopped the output, so
    // a stop left pending would show here.
    r.run(2.2);
    EXPECT_TRUE(r.output().isPlaying());
    // Going on from the saved position gives 4 + 2.2 seconds, going on from the output's own gives
    // 4 + 0.5 + 2.2; both read 00:06.
    EXPECT_EQ(r.label(), "00:06/00:30    ");
}

TEST(MusicManager, TheMenuOrAPendingStepChangePausesAndKeepsThePosition) {
    ManagerRig r;
    r.loaded();
    r.toggle().click();
    r.run(7);
    r.menuActivate = true;
    r.run(3);
    EXPECT_FALSE(r.manager->isPlaying);
    EXPECT_NEAR(r.manager->saveTime, 7, 0.05);
    r.menuActivate = false;
    r.changeScroll = true;
    r.toggle().click();
    // Checked before a frame runs: the click itself lowers the flag, and the second that follows
    // plays on from 7 to 8.
    EXPECT_FALSE(r.changeScroll);
    r.run(1);
    EXPECT_EQ(r.label(), "00:08/00:30    ");
}

TEST(MusicManager, VolumeIsClampedWithTheFourIcons) {
    struct Case {
        double value;
        double volume;
        int icon;
    };
    ManagerRig r;
    r.loaded();
    // The output starts at 0.5, so 1.5 goes first and the 0.5 after it is a real change. 0.5 and
    // 0.7 fall on either side of the step between the two middle icons.
    for (Case c : {Case{1.5, 1.0, 3}, Case{0.5, 0.5, 1}, Case{0.7, 0.7, 2}, Case{-1, 0, 0}}) {
        r.in("musicManager", "volumeBar").setValueByUser(c.value);
        r.frame();
        EXPECT_DOUBLE_EQ(r.manager->volume, c.volume);
        EXPECT_DOUBLE_EQ(r.output().volume, c.volume);
        EXPECT_EQ(r.manager->volumeIcons.shown(), c.icon);
    }
}

// The download stores a question's audio under ".wav" when its address names a WAVE file: such a
// file is read as one and plays like an MPEG track, whatever the folders of the path are called.
TEST(MusicManager, AWaveQuestionAudioIsReadAsAWaveFileAndPlays) {
    struct Case {
        const char* link;
        bool mp3;
    };
    // The second path has ".mp3" in a folder name but ends in ".wav": looking for ".mp3" anywhere
    // in the path would pick the wrong format.
    const Case cases[] = {
        {"/data/process/41-q4.wav", false},
        {"/data/tracks.mp3/process/41-q4.wav", false},
        {"/data/process/41-q4.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        AudioRig r;
        r.decoder.add(c.link, {c.mp3, 30, 2});
        r.preferences.setString("AudioLink", c.link);
        MusicManager& m = r.make<MusicManager>();
        r.run(1.1);
        ASSERT_EQ(m.playList.size(), 1u) << r.log.text();
        EXPECT_FALSE(r.node("unavailable").active);
        r.in("musicManager", "btToggle").click();
        r.run(2.1);
        EXPECT_EQ(r.in("musicManager", "nowPlaying_t").text, "00:02/00:30    ");
        EXPECT_TRUE(m.isPlaying);
    }
}

TEST(MusicManager, AFileThatIsNotMpegAudioSaysTheAudioCannotBePlayed) {
    ManagerRig r(30, 1, false);
    r.loaded();
    EXPECT_TRUE(r.node("unavailable").active);
    EXPECT_EQ(r.node("unavailable").text, "This audio cannot be played");
    EXPECT_FALSE(r.node("musicManager").active);
    EXPECT_TRUE(r.log.contains("not MPEG audio"));
    // Called directly because the button sits in the player that was just hidden; with no playable
    // track the call must not start anything.
    r.manager->TogglePlay();
    r.frame();
    EXPECT_FALSE(r.manager->isPlaying);
}

}  // namespace
}  // namespace tolmo::test
