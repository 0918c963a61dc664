// The content-audio player on a virtual clock: loading, time labels, the end of the track, the
// time bar, the volume icons, the engine's pause flags and a file that cannot be played.
#include <gtest/gtest.h>

#include "audio_rig.h"
#include "core/media/music_player.h"

namespace tolmo::test {
namespace {

// Exercises MusicPlayer through named nodes: clicks and bar values go in, and labels, bars, button
// visibility and the fake output are read back. PlayerRig writes the path into "pathMusic", makes
// the widget and steps two frames, so its tests begin with a loaded, paused track. The tests for
// files that cannot be played use a bare AudioRig, since the decoder must not know those paths.
// The last test checks timeLabel alone and needs no rig.
constexpr const char* kMp3 = "/data/process/41-c4.mp3";

struct PlayerRig : AudioRig {
    explicit PlayerRig(double seconds = 187, bool mp3 = true, Language l = Language::English) : AudioRig(l) {
        // With mp3 false this is a playable wave file with a matching name. The decoder entry and
        // the node must carry the same path, or the track counts as one that cannot be opened.
        const std::string path = mp3 ? kMp3 : "/data/process/41-c4.wav";
        decoder.add(path, {mp3, seconds, 1});
        root->find("pathMusic")->text = path;
        player = &make<MusicPlayer>();
        frame();  // starts; the decoder answers through the inbox
        frame();
    }
    Node& p(const std::string& name) { return in("musicPlayer", name); }
    MusicPlayer* player;
};

TEST(MusicPlayer, StartsWithTheTrackLoadedPausedAtFourFifthsVolume) {
    PlayerRig r;
    EXPECT_TRUE(r.p("btPlay").active);
    EXPECT_FALSE(r.p("btPause").active);
    // 187 seconds are 3 x 60 + 7.
    EXPECT_EQ(r.p("timeTotal").text, "03:07");
    EXPECT_EQ(r.p("timeElapsed").text, "00:00");
    // The title is the file name without its directory and extension.
    EXPECT_EQ(r.p("trackTitle").text, "41-c4");
    EXPECT_EQ(r.p("artistName").text, MusicLibrary::kArtistName);
    EXPECT_DOUBLE_EQ(r.p("interactiveTimeBar").maxValue, 187);
    EXPECT_DOUBLE_EQ(r.output().volume, 0.8);
    // 0.8 lies above 0.5 and below 1, the range of icon 2.
    EXPECT_EQ(r.player->volumeIcons.shown(), 2);
    EXPECT_FALSE(r.output().isPlaying());
    // One track: shuffle, which needs a different track, is not offered.
    EXPECT_FALSE(r.p("btShuffle").active);
    EXPECT_FALSE(r.node("unavailable").active);
}

TEST(MusicPlayer, AWaveTrackHasNoTitle) {
    PlayerRig r(2.5, false);
    EXPECT_EQ(r.p("trackTitle").text, "");
    // Fractions are cut, not rounded: 2.5 seconds show as 00:02.
    EXPECT_EQ(r.p("timeTotal").text, "00:02");
}

TEST(MusicPlayer, ElapsedTimeFollowsPlaybackAndTheToggle) {
    PlayerRig r;
    r.p("btPlay").click();
    r.run(65.2);
    EXPECT_EQ(r.p("timeElapsed").text, "01:05");
    // The bar keeps the fraction that the label drops.
    EXPECT_NEAR(r.p("displayTimeBar").value, 65.2, 0.05);
    EXPECT_TRUE(r.p("btPause").active);
    r.p("btPause").click();
    r.run(3);
    EXPECT_EQ(r.p("timeElapsed").text, "01:05");
    EXPECT_FALSE(r.output().isPlaying());
}

TEST(MusicPlayer, TheEndOfTheTrackByRepeatState) {
    struct Case {
        // Presses count from the initial state without repeat: 0 is none, 1 is repeat all, 2 is
        // repeat one.
        int repeatPresses;
        bool autoPlay;
        bool playingAfter;
    };
    // No repeat stays paused at 00:00; repeat all (the one track again) and repeat one play on;
    // without auto-play the track stops too.
    for (Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.repeatPresses);
        PlayerRig r(10);
        for (int i = 0; i < c.repeatPresses; ++i) r.p("btRepeat").click();
        r.player->m_AutoPlay = c.autoPlay;
        r.p("btPlay").click();
        // Half a second past the ten-second track, so the end has been handled and a repeated
        // track is still within its first second.
        r.run(10.5);
        EXPECT_EQ(r.player->m_IsPlaying, c.playingAfter);
        EXPECT_EQ(r.output().isPlaying(), c.playingAfter);
        EXPECT_EQ(r.p("btPlay").active, !c.playingAfter);
        if (!c.playingAfter) {
            // More frames after the stop show that the rewound state holds and that nothing starts
            // the track again.
            r.run(2);
            EXPECT_EQ(r.p("timeElapsed").text, "00:00");
            EXPECT_DOUBLE_EQ(r.p("displayTimeBar").value, 0);
            EXPECT_DOUBLE_EQ(r.output().time(), 0);
        } else {
            EXPECT_LT(r.output().time(), 1.0);
        }
    }
}

TEST(MusicPlayer, RepeatCyclesItsColourAndSmallText) {
    PlayerRig r;
    Node& bt = r.p("btRepeat");
    EXPECT_EQ(bt.text, MusicPlayer::kColourOff);
    // The order in which presses step through the states, beginning after None. All and One share
    // a colour, so only the "repeatOne" node tells them apart.
    const MusicPlayer::Repeat states[] = {MusicPlayer::Repeat::All, MusicPlayer::Repeat::One,
                                          MusicPlayer::Repeat::None};
    const char* colours[] = {MusicPlayer::kColourOn, MusicPlayer::kColourOn, MusicPlayer::kColourOff};
    for (int i = 0; i < 3; ++i) {
        bt.click();
        EXPECT_EQ(r.player->repeat, states[i]);
        EXPECT_EQ(bt.text, colours[i]);
        EXPECT_EQ(r.p("repeatOne").active, states[i] == MusicPlayer::Repeat::One);
    }
}

TEST(MusicPlayer, DraggingAPausedTrackStartsPlaybackOnlyInsideTheTrack) {
    struct Case {
        double value;
        bool starts;
    };
    // Whole seconds of 0 or of the length do not start it.
    for (Case c : {Case{93.6, true}, Case{0.9, false}, Case{187.2, false}, Case{186.5, true}}) {
        SCOPED_TRACE(c.value);
        // The length has a fraction on purpose. 187.2 becomes 187, equal to the whole seconds of
        // the length, so it does not start; 186.5 becomes 186 and does; 0.9 becomes 0 and does
        // not.
        PlayerRig r(187.2);
        Node& bar = r.p("interactiveTimeBar");
        bar.setValueByUser(c.value);
        EXPECT_EQ(r.player->m_IsPlaying, c.starts);
        EXPECT_TRUE(r.player->m_IsDragging);
        EXPECT_DOUBLE_EQ(r.p("displayTimeBar").value, std::floor(c.value));
        bar.click();  // released
        EXPECT_FALSE(r.player->m_IsDragging);
        // The released position is the whole second as well: 93.6 puts the output at 93.
        EXPECT_DOUBLE_EQ(r.output().time(), std::floor(c.value));
    }
}

TEST(MusicPlayer, ReleasingTheTimeBarContinuesFromThere) {
    PlayerRig r;
    Node& bar = r.p("interactiveTimeBar");
    bar.setValueByUser(80.3);
    r.run(0.5);
    // A second move without a release in between: the drag goes on, and the last value is the one
    // that counts.
    bar.setValueByUser(93.7);
    // While dragged the display bar stays where the finger is.
    r.run(0.5);
    EXPECT_DOUBLE_EQ(r.p("displayTimeBar").value, 93);
    bar.click();
    r.run(2);
    // 93.7 is cut to 93, and two seconds of playback give 95, shown as 01:35.
    EXPECT_EQ(r.p("timeElapsed").text, "01:35");
    EXPECT_NEAR(r.p("displayTimeBar").value, 95, 0.05);
}

TEST(MusicPlayer, VolumeIcons) {
    struct Case {
        double volume;
        int icon;
    };
    PlayerRig r;
    // The values sit on the edges: 0.5 still belongs to icon 1, 0.51 is already icon 2, and icon 3
    // needs the full 1.0.
    for (Case c : {Case{0, 0}, Case{0.2, 1}, Case{0.5, 1}, Case{0.51, 2}, Case{0.99, 2}, Case{1.0, 3}}) {
        SCOPED_TRACE(c.volume);
        r.p("volumeBar").setValueByUser(c.volume);
        EXPECT_EQ(r.player->volumeIcons.shown(), c.icon);
        EXPECT_DOUBLE_EQ(r.output().volume, c.volume);
        // Counts the nodes themselves, so an icon left visible from the previous value would be
        // noticed.
        int active = 0;
        for (int i = 0; i < 4; ++i) active += r.p("volumeIcon" + std::to_string(i)).active;
        EXPECT_EQ(active, 1);
    }
}

TEST(MusicPlayer, HeldPausedWhileTheMenuIsOpenOrAStepChangeIsPending) {
    PlayerRig r;
    r.p("btPlay").click();
    r.run(5);
    r.changeScroll = true;
    r.frame();
    // The output is silent after a single frame; this player has no fade-out to wait for.
    EXPECT_FALSE(r.output().isPlaying());
    EXPECT_TRUE(r.p("btPlay").active);
    r.run(2);
    EXPECT_EQ(r.p("timeElapsed").text, "00:05");
    // Play clears the pending step change and plays on.
    r.p("btPlay").click();
    // If the flag stayed up, the next frame would pause the track again.
    EXPECT_FALSE(r.changeScroll);
    r.run(1);
    EXPECT_TRUE(r.output().isPlaying());

    // The open menu pauses it again in every frame, also right after Play.
    r.menuActivate = true;
    r.frame();
    EXPECT_FALSE(r.output().isPlaying());
    r.p("btPlay").click();
    r.frame();
    EXPECT_FALSE(r.output().isPlaying());
    r.menuActivate = false;
    r.p("btPlay").click();
    r.run(1);
    EXPECT_TRUE(r.output().isPlaying());
}

TEST(MusicPlayer, AFileThatCannotBeOpenedSaysSoInTheInterfaceLanguage) {
    struct Case {
        Language language;
        const char* text;
    };
    for (Case c : {Case{Language::Portuguese, "Não é possível reproduzir este áudio"},
                   Case{Language::Spanish, "No se puede reproducir este audio"},
                   Case{Language::English, "This audio cannot be played"}}) {
        // The decoder is given no entry for this path, which stands for a file that is gone.
        AudioRig r(c.language);
        r.root->find("pathMusic")->text = "/data/process/41-gone.mp3";
        auto& player = r.make<MusicPlayer>();
        r.run(0.1);
        EXPECT_TRUE(r.node("unavailable").active);
        EXPECT_EQ(r.node("unavailable").text, c.text);
        EXPECT_FALSE(r.node("musicPlayer").active);
        EXPECT_TRUE(r.log.contains("41-gone.mp3"));
        player.OnClick_TogglePlay();  // nothing to play, nothing breaks
        r.run(0.1);
    }
}

TEST(MusicPlayer, OnlyMpegAndWaveNamesAreOpened) {
    AudioRig r;
    r.root->find("pathMusic")->text = "/data/process/41-c4.ogg";
    r.make<MusicPlayer>();
    r.run(0.1);
    // The name alone rules the file out, before the decoder is asked. A missing .mp3 is different:
    // it fails only when it is opened.
    EXPECT_TRUE(r.decoder.asked.empty());
    EXPECT_TRUE(r.node("unavailable").active);
}

TEST(MediaTimeLabel, MinutesAndSecondsOfAtLeastTwoDigits) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not folded into hours: 3725 = 62 x 60 + 5 gives 62:05, and 6000 seconds need
    // three digits.
    for (Case c : {Case{0, "00:00"}, Case{9, "00:09"}, Case{65, "01:05"}, Case{187, "03:07"}, Case{600, "10:00"},
                   Case{3725, "62:05"}, Case{6000, "100:00"}})
        EXPECT_EQ(timeLabel(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tolmo::test
