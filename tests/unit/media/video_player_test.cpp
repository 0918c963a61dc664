// The video player on a fake back end and a virtual clock: start, time label, end, seeking by
// taps, keys and the time bar, speed, volume and its preference, the engine's pause flags, the help
// video's pause, full screen, the controls overlay, and a file that cannot be played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/media/video_rig.h"

namespace tolmo::test {
namespace {

// Checks the video player by playing both sides: the test acts as the user through node inputs and
// button presses, and as the back end by firing frames, the end or an error on the fake player. A
// widget opens its player in its first rig frame and counts as started only after a second video
// frame. Options that matter at the start are therefore set between make() and the first rig
// frame. Most tests skip this with started(), then place playback with at() and read nodes and the
// recorded seeks. The helper here lists the play, pause and replay buttons that can really be
// used, in that fixed order.
std::vector<std::string> shownButtons(const VideoManager& m) {
    std::vector<std::string> out;
    for (const Node* n : {m.btPlay, m.btPause, m.btReplay})
        if (n->active && n->interactable) out.push_back(n->name);
    return out;
}

TEST(VideoPlayer, StartsMutedThenPlaysOnItsSecondFrameWithTheLengthInItsLabel) {
    VideoRig rig;
    VideoContent& w = rig.make();
    EXPECT_EQ(rig.fake.created(), 0) << "the player opens when the widget starts";
    rig.frame();
    FakeVideoPlayer& p = rig.player();
    EXPECT_EQ(p.source, "/data/process/1-v.mp4");
    EXPECT_TRUE(p.muted);
    EXPECT_TRUE(p.playing);
    VideoManager& m = w.videoManager;
    EXPECT_FALSE(m.isStarted);
    EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btPlay"}));
    EXPECT_TRUE(m.btFullscreen->active);
    EXPECT_FALSE(m.btSmallscreen->active);

    // The first frame only shows: the area draws this player from now on.
    p.fireFrame(65.0);
    EXPECT_EQ(m.videoArea->media, p.key());
    EXPECT_FALSE(m.isStarted);
    EXPECT_TRUE(p.muted);
    p.fireFrame();
    // The video frame comes from the back end; the widget's own frame follows so that its labels
    // and bar catch up.
    rig.frame();
    EXPECT_TRUE(m.isStarted);
    EXPECT_FALSE(p.muted);
    EXPECT_TRUE(p.playing);
    EXPECT_EQ(m.timeText->text, "00:00 / 01:05");
    EXPECT_EQ(m.timeBar->maxValue, 65);
    // It plays by itself while the button still offers Play.
    EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btPlay"}));

    // The bar follows playback; the label shows the bar's whole seconds.
    rig.at(61.7);
    EXPECT_DOUBLE_EQ(m.timeBar->value, 61.7);
    // 61.7 is cut to 61 whole seconds, which is 01:01.
    EXPECT_EQ(m.timeText->text, "01:01 / 01:05");
}

TEST(VideoPlayer, TheEndPausesWithReplayAndReplayPlaysFromTheStart) {
    VideoRig rig;
    VideoManager& m = rig.started(65.3).videoManager;
    // The end is found by comparing whole seconds. With a length of 65.3, a time of 64.9 gives 64
    // against 65 and plays on, while 65.05 gives 65 and ends, a quarter of a second before the
    // real length.
    rig.at(64.9);
    EXPECT_FALSE(m.isEnd);
    rig.at(65.05);
    EXPECT_TRUE(m.isEnd);
    EXPECT_FALSE(rig.player().playing);
    EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btReplay"}));
    EXPECT_TRUE(m.controls->active) << "the end shows the controls";

    ASSERT_TRUE(rig.press(m, m.btReplay));
    EXPECT_EQ(rig.player().seeks.back(), 0);
    EXPECT_TRUE(rig.player().playing);
    EXPECT_FALSE(m.isEnd);
    EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btPause"}));
}

TEST(VideoPlayer, AClipUnderASecondEndsWhenTheBackEndSaysSo) {
    VideoRig rig;
    // Both time and length are 0 in whole seconds here, which would look like the end from the
    // first frame. Such a clip relies on the back end's own end signal instead.
    VideoManager& m = rig.started(0.8).videoManager;
    rig.frame();
    EXPECT_FALSE(m.isEnd) << "0 whole seconds of time and length are not its end";
    rig.player().fireEnded();
    rig.frame();
    EXPECT_TRUE(m.isEnd);
}

TEST(VideoPlayer, ALoopingVideoStartsOverAtItsEnd) {
    VideoRig rig;
    VideoContent& w = rig.make();
    // Set before the first rig frame, so the widget already starts as a looping one.
    w.advancedVideoManager.isLoop = true;
    rig.frame();
    rig.player().fireFrame(20);
    rig.player().fireFrame(20);
    rig.at(20.0);
    EXPECT_FALSE(w.videoManager.isEnd);
    // The rewind replaces the end state: isEnd stays false and the replay button has no part in
    // it.
    EXPECT_EQ(rig.player().seeks.back(), 0);
    EXPECT_TRUE(rig.player().playing);
}

TEST(VideoPlayer, ThreeQuickTapsForwardJumpTwentySecondsAndTheIndicatorSaysSo) {
    VideoRig rig;
    VideoManager& m = rig.started().videoManager;
    rig.at(5.0);
    Node* area = m.forward.area;
    ASSERT_TRUE(area->click());
    EXPECT_TRUE(rig.player().seeks.empty()) << "one tap does not seek";
    EXPECT_FALSE(m.forward.indicator->active);
    rig.run(0.2);
    area->click();
    EXPECT_TRUE(m.forward.indicator->active);
    EXPECT_EQ(m.forward.indicator->animator.clip(), "appear");
    rig.run(0.2);
    area->click();
    // The first tap only opens the count. The second jumps from 5 to 15, and the third adds to
    // that target, giving 25. The indicator counts the jumps, two of ten seconds, not the taps.
    EXPECT_EQ(rig.player().seeks, (std::vector<double>{15, 25}));
    EXPECT_DOUBLE_EQ(m.timeBar->value, 25);
    EXPECT_EQ(m.forward.indicator->text, "20 seconds");
    EXPECT_EQ(m.forward.arrow->animator.clip(), "arrow");

    // The window runs out: the count starts over and the indicator fades.
    rig.run(ChangeTime::kWindowSeconds + ChangeTime::kFadeSeconds + 0.1);
    EXPECT_EQ(m.forward.taps(), 0);
    EXPECT_FALSE(m.forward.indicator->active);
    area->click();
    // This tap is again the first of a new count, so no third seek is recorded.
    EXPECT_EQ(rig.player().seeks.size(), 2u);
}

TEST(VideoPlayer, SeekKeysCountAsADoubleTapAtOnceAndStayInsideTheVideo) {
    VideoRig rig;
    VideoManager& m = rig.started().videoManager;
    // 58 + 10 would be 68, so both seeks are held at 65. The indicator still adds ten seconds for
    // each key, although playback moved only seven in all.
    rig.at(58.0);
    m.videoArea->input("Right");
    EXPECT_EQ(m.forward.indicator->text, "10 seconds");
    m.videoArea->input("Right");
    EXPECT_EQ(m.forward.indicator->text, "20 seconds");
    EXPECT_EQ(rig.player().seeks, (std::vector<double>{65, 65})) << "held at the length";
    rig.frame();
    EXPECT_TRUE(m.isEnd);

    // Seeking back from the end offers Play again.
    rig.run(0.6);
    m.videoArea->input("Left");
    // Ten seconds back from the length: 65 - 10.
    EXPECT_EQ(rig.player().seeks.back(), 55);
    EXPECT_FALSE(m.isEnd);
    EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btPlay"}));
    rig.run(0.6);
    rig.at(0.0);
    m.videoArea->input("Left");
    EXPECT_EQ(rig.player().seeks.back(), 0) << "never before the start";
}

TEST(VideoPlayer, HoldingTheTimeBarPausesSeeksWhileDraggedAndResumesOnRelease) {
    VideoRig rig;
    VideoManager& m = rig.started().videoManager;
    // A video that started by itself still shows Play. This press brings up Pause, so the test can
    // tell whether holding the bar changes the button.
    ASSERT_TRUE(rig.press(m, m.btPlay));
    rig.at(10.0);
    m.timeBar->input("press");
    EXPECT_FALSE(rig.player().playing);
    // The hold pauses the player but not the user's choice: the button stays on Pause, and the
    // release below resumes playback.
    EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btPause"}));
    m.timeBar->setValueByUser(30);
    m.timeBar->setValueByUser(40);
    // Each move seeks at once; nothing waits for the release.
    EXPECT_EQ(rig.player().seeks, (std::vector<double>{30, 40}));
    m.videoArea->input("Space");
    EXPECT_FALSE(rig.player().playing) << "Space does nothing while the bar is held";
    // Longer than the overlay normally stays open, so only the held bar can keep it visible.
    rig.run(VideoControls::kOpenSeconds + 1);
    EXPECT_TRUE(m.controls->active) << "the overlay waits while the bar is held";
    m.timeBar->input("release");
    EXPECT_TRUE(rig.player().playing);
    EXPECT_TRUE(m.canSetSlider);

    // A bar moved without being held changes nothing.
    m.timeBar->setValueByUser(5);
    EXPECT_EQ(rig.player().seeks.size(), 2u);
}

TEST(VideoPlayer, FourSpeedPressesReturnToX1AndTheSpeedIsKept) {
    // Declared outside the block so that it outlives the first rig; the second rig reads it as a
    // later run of the app would.
    FakePreferences kept;
    {
        VideoRig rig(&kept);
        VideoManager& m = rig.started().videoManager;
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(kept.getInt("VideoPlaybackSpeed", -1), 0) << "written when first missing";
        std::vector<std::string> labels;
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(rig.press(m, m.btSpeed));
            labels.push_back(m.btSpeed->text);
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"x1.5", "x2", "x0.5", "x1"}));
        // The fifth press leaves x1.5. What is stored is the place in the cycle, not the speed: 0
        // stands for x1 and 1 for x1.5.
        rig.press(m, m.btSpeed);
        EXPECT_FLOAT_EQ(m.targetSpeed, 1.5f);
        rig.player().fireFrame();
        // The player's speed is read after another video frame; the button's text had changed with
        // the press.
        EXPECT_DOUBLE_EQ(rig.player().speed, 1.5);
    }
    // The next run starts at the stored speed; a widget that does not save starts at x1.
    VideoRig next(&kept);
    VideoContent& w = next.started();
    EXPECT_EQ(w.videoManager.btSpeed->text, "x1.5");
    VideoContent& unsaved = next.make();
    unsaved.advancedVideoManager.savePlaybackSpeedInPreferences = false;
    next.frame();
    EXPECT_EQ(unsaved.videoManager.btSpeed->text, "x1");
    // The widget that does not save ran at x1, yet the stored 1 is untouched: it must not write
    // either.
    EXPECT_EQ(kept.getInt("VideoPlaybackSpeed", -1), 1);
}

TEST(VideoPlayer, VolumeSetInOneVideoStartsTheNextVideoAndTheNextRun) {
    FakePreferences kept;
    {
        VideoRig rig(&kept);
        VideoManager& m = rig.started().videoManager;
        EXPECT_EQ(kept.getInt("VideoVolume", -1), 50) << "written when first missing";
        EXPECT_DOUBLE_EQ(rig.player().volume, 0.5);
        m.videoArea->input("Up");
        m.videoArea->input("Up");
        // Each key press is worth five points, so two presses lead from 50 to 60, inside the
        // medium icon's range.
        EXPECT_EQ(m.currentVolume(), 60);
        EXPECT_EQ(m.volume.bar->value, 60);
        EXPECT_TRUE(m.volume.popup->active);
        EXPECT_EQ(m.volume.popup->text, "60%");
        EXPECT_EQ(m.volume.popup->media, "volumeMedium");
        rig.run(VideoVolume::kPopupSeconds + 0.1);
        EXPECT_FALSE(m.volume.popup->active);

        // The next video of the run.
        rig.make();
        rig.frame();
        // The second video takes over 60 within the same run, without a new rig or a restart.
        EXPECT_DOUBLE_EQ(rig.player().volume, 0.6);
    }
    VideoRig nextRun(&kept);
    VideoManager& m = nextRun.started().videoManager;
    EXPECT_EQ(m.currentVolume(), 60);
    EXPECT_DOUBLE_EQ(nextRun.player().volume, 0.6);
}

TEST(VideoPlayer, VolumeBarIconsMuteButtonsKeysAndMasterVolume) {
    VideoRig rig;
    VideoContent& w = rig.make();
    // The master volume scales only what the player gets: a bar at 40 gives 0.4 x 0.5 = 0.2, while
    // the bar and its icon still show 40.
    w.advancedVideoManager.masterVolume = 50;
    rig.frame();
    VideoManager& m = w.videoManager;
    struct Case {
        int value;
        const char* icon;
    };
    // Each pair of neighbours marks an icon's edge: 1, 40 and 80 are the lowest values of low,
    // medium and high.
    for (const Case& c : {Case{0, "volumeMute"}, Case{1, "volumeLow"}, Case{39, "volumeLow"}, Case{40, "volumeMedium"},
                          Case{79, "volumeMedium"}, Case{80, "volumeHigh"}, Case{100, "volumeHigh"}}) {
        m.volume.bar->setValueByUser(c.value);
        EXPECT_EQ(m.volume.btMute->media, c.icon) << c.value;
        EXPECT_EQ(m.volume.btMute->active, c.value >= 1) << c.value;
        EXPECT_EQ(m.volume.btUnmute->active, c.value < 1) << c.value;
        EXPECT_DOUBLE_EQ(rig.player().volume, c.value / 100.0 * 0.5) << c.value;
    }
    ASSERT_TRUE(rig.press(m, m.volume.btMute));
    EXPECT_EQ(m.currentVolume(), 0);
    ASSERT_TRUE(rig.press(m, m.volume.btUnmute));
    // The loop left the volume at 100, so unmuting does not bring back the earlier value; it gives
    // 50.
    EXPECT_EQ(m.currentVolume(), 50);
    // Twelve steps of five from 50 would reach 110, and the 25 steps down below would pass zero,
    // so both ends of the range are checked.
    for (int i = 0; i < 12; ++i) m.videoArea->input("Up");
    EXPECT_EQ(m.currentVolume(), 100);
    for (int i = 0; i < 25; ++i) m.videoArea->input("Down");
    EXPECT_EQ(m.currentVolume(), 0);
    EXPECT_EQ(m.volume.popup->text, "0%");
    EXPECT_EQ(m.volume.popup->media, "volumeMute");
}

TEST(VideoPlayer, TheVolumeControlWidensUnderThePointerUntilItLeavesAndTheHandleIsLetGo) {
    VideoRig rig;
    VideoManager& m = rig.started().videoManager;
    EXPECT_EQ(m.volume.control->width, 100);
    m.videoArea->input("press");
    m.volume.control->input("enter");
    rig.run(1);
    EXPECT_EQ(m.volume.control->width, 300);
    m.volume.bar->input("press");
    // The pointer has left, but the handle is still held. The control narrows only when both have
    // ended, or it would shrink under the finger during a drag.
    m.volume.control->input("leave");
    rig.run(1);
    EXPECT_EQ(m.volume.control->width, 300) << "held";
    m.volume.bar->input("release");
    rig.run(0.1);
    // A tenth of a second after the release the width is strictly between the two sizes, so it
    // moves gradually and does not jump.
    EXPECT_GT(m.volume.control->width, 100);
    EXPECT_LT(m.volume.control->width, 300);
    rig.run(1);
    EXPECT_EQ(m.volume.control->width, 100);
}

TEST(VideoPlayer, AStepChangeOrTheOpenMenuHoldsAPlayingVideoPausedUntilPlay) {
    struct Case {
        const char* what;
        bool menu;
        bool step;
    };
    for (const Case& c : {Case{"step change", false, true}, Case{"menu open", true, false}}) {
        SCOPED_TRACE(c.what);
        VideoRig rig;
        VideoManager& m = rig.started().videoManager;
        // Without this press the button would show Play from the start, and the change back to
        // Play below would prove nothing.
        ASSERT_TRUE(rig.press(m, m.btPlay));
        rig.at(12.0);
        EXPECT_TRUE(rig.player().playing);
        rig.menuActivate = c.menu;
        rig.changeScroll = c.step;
        rig.frame();
        EXPECT_FALSE(rig.player().playing);
        EXPECT_EQ(shownButtons(m), (std::vector<std::string>{"btPlay"}));
        // The hold does not run out: the flag is still up and no frame in these two seconds may
        // start the video.
        rig.run(2);
        EXPECT_FALSE(rig.player().playing);
        // Only the menu flag is lowered by hand. A pending step change stays up, and it is the
        // press on Play that has to clear it.
        rig.menuActivate = false;
        ASSERT_TRUE(rig.press(m, m.btPlay));
        EXPECT_FALSE(rig.changeScroll) << "Play clears the pending step change";
        rig.run(1);
        EXPECT_TRUE(rig.player().playing);
    }
}

TEST(VideoPlayer, AVideoHeldBeforeItStartsWaitsMutedAtItsFirstFrame) {
    VideoRig rig;
    rig.changeScroll = true;  // the step was just mounted by Next
    VideoManager& m = rig.make().videoManager;
    rig.frame();
    rig.player().fireFrame(65);
    // Playback has moved on a little behind the hold. The start must seek back to 0, or the viewer
    // would miss the first 0.2 seconds.
    rig.player().currentTime = 0.2;
    rig.player().fireFrame(65);
    rig.frame();
    EXPECT_TRUE(m.isStarted);
    EXPECT_EQ(m.timeText->text, "00:00 / 01:05");
    EXPECT_FALSE(rig.player().playing);
    EXPECT_TRUE(rig.player().muted);
    EXPECT_EQ(rig.player().seeks.back(), 0);
    // Space acts as Play here: it starts the video, removes the mute and clears the pending step
    // change.
    m.videoArea->input("Space");
    EXPECT_TRUE(rig.player().playing);
    EXPECT_FALSE(rig.player().muted);
    EXPECT_FALSE(rig.changeScroll);
}

TEST(VideoPlayer, AHelpVideoPausesItselfHalfASecondAfterItIsGivenItsFile) {
    VideoRig rig;
    // The help video is made first, so it is players()[0] and the content video is players()[1].
    VideoManager& help = rig.started(65, "help").videoManager;
    VideoManager& content = rig.started(65, "none").videoManager;
    rig.run(0.4);
    EXPECT_TRUE(rig.fake.players()[0]->playing);
    rig.run(0.1);
    EXPECT_FALSE(rig.fake.players()[0]->playing);
    EXPECT_EQ(shownButtons(help), (std::vector<std::string>{"btPlay"}));
    EXPECT_TRUE(help.controls->active) << "Pause shows the controls";
    EXPECT_TRUE(rig.fake.players()[1]->playing) << "a content video plays on";
    EXPECT_FALSE(content.controls->active);
}

TEST(VideoPlayer, FullScreenMovesTheVideoAreaIntoAFrameOfItsOwnAndBack) {
    VideoRig rig;
    VideoManager& m = rig.started().videoManager;
    // The node is moved, not rebuilt, so this pointer stays valid through the switch to full
    // screen and back.
    Node* area = m.videoArea;
    rig.frame();
    EXPECT_DOUBLE_EQ(area->width, kVideoFrameWidth + 5);  // 1280 x 720 fitted into 1240 x 697.5
    // The scale is 1240 / 1280 = 0.96875, and 720 x 0.96875 = 697.5; five units are then added in
    // both directions.
    EXPECT_DOUBLE_EQ(area->height, kVideoFrameHeight + 5);

    ASSERT_TRUE(rig.press(m, m.btFullscreen));
    Node* frame = rig.screen.find("videoFullScreen");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(area->parent(), frame);
    // While in full screen the area is outside the player's subtree, so a lookup by name from the
    // player fails; code has to keep its own pointer.
    EXPECT_EQ(m.player->find("videoArea"), nullptr);
    EXPECT_EQ(rig.device.orientationRequests, (std::vector<Orientation>{Orientation::Landscape}));
    EXPECT_FALSE(m.btFullscreen->active);
    EXPECT_TRUE(m.btSmallscreen->active);
    rig.frame();
    EXPECT_DOUBLE_EQ(area->width, kVideoFullScreenWidth + 5);
    EXPECT_DOUBLE_EQ(area->height, kVideoFullScreenHeight + 5);

    ASSERT_TRUE(rig.press(m, m.btSmallscreen));
    // The size is fitted in the widget's frame, so it is read only after one more.
    rig.frame();
    EXPECT_EQ(area->parent(), m.player);
    EXPECT_EQ(rig.screen.find("videoFullScreen"), nullptr);
    EXPECT_EQ(rig.device.orientationRequests.back(), Orientation::Portrait);
    EXPECT_TRUE(m.btFullscreen->active);
    EXPECT_DOUBLE_EQ(area->width, kVideoFrameWidth + 5);

    // A widget that goes while in full screen takes its frame along and turns the screen back.
    rig.press(m, m.btFullscreen);
    // From here only the rig's screen and device are read, because the widget and its nodes go
    // with the panel.
    rig.widgets.dropPanel(rig.screen.root().children()[0]->id());  // its panel goes, as Back removes it
    rig.frame();
    EXPECT_EQ(rig.screen.find("videoFullScreen"), nullptr);
    EXPECT_EQ(rig.device.orientationRequests.back(), Orientation::Portrait);
}

TEST(VideoPlayer, TheControlsShowOnPointerEventsAndStayOpenWhileRestarted) {
    VideoRig rig;
    VideoContent& w = rig.started();
    VideoManager& m = w.videoManager;
    EXPECT_FALSE(m.controls->active) << "nothing has shown them yet";
    m.videoArea->input("move");
    rig.run(VideoControls::kAppearSeconds + 0.05);
    EXPECT_TRUE(m.overlay.open());
    EXPECT_EQ(m.controls->value, 1);
    // Restarts while open keep it open.
    for (int i = 0; i < 4; ++i) {
        // Each gap ends half a second before the overlay would close, so it stays open only if
        // every press restarts the full time.
        rig.run(VideoControls::kOpenSeconds - 0.5);
        m.videoArea->input("press");
    }
    EXPECT_TRUE(m.overlay.open());
    // Counted from the last press: the whole open time, then the fade, and only then is the node
    // inactive.
    rig.run(VideoControls::kOpenSeconds + VideoControls::kFadeSeconds + 0.1);
    EXPECT_FALSE(m.controls->active);

    // Movement does not count when only a click shows them; entering does.
    w.advancedVideoManager.needToClickToShowInterface = true;
    m.videoArea->input("move");
    rig.frame();
    EXPECT_FALSE(m.controls->active);
    m.videoArea->input("enter");
    rig.frame();
    EXPECT_TRUE(m.controls->active);
}

TEST(VideoPlayer, AFileThatCannotBePlayedSaysSoInTheLanguageOfTheRun) {
    struct Case {
        Language language;
        const char* text;
    };
    for (const Case& c : {Case{Language::Portuguese, "Não é possível reproduzir este vídeo"},
                          Case{Language::Spanish, "No se puede reproducir este video"},
                          Case{Language::English, "This video cannot be played"}}) {
        VideoRig rig(nullptr, c.language);
        VideoManager& m = rig.make().videoManager;
        rig.frame();
        rig.player().fireError("no such video file: /data/process/1-v.mp4");
        // The error comes from the back end; the message is checked after the widget's next frame.
        rig.frame();
        EXPECT_TRUE(m.failed());
        EXPECT_TRUE(m.videoError->active);
        EXPECT_EQ(m.videoError->text, c.text);
        EXPECT_FALSE(m.videoArea->active);
        EXPECT_TRUE(rig.log.contains("video: no such video file"));
        // Its controls do nothing now.
        m.Play();
        EXPECT_FALSE(rig.player().playing);
    }
    // No back end at all.
    VideoRig bare;
    // Must be cleared before make(). No fake player is created in this case, so the test looks
    // only at the widget's own message.
    bare.backend = nullptr;
    VideoManager& m = bare.make().videoManager;
    bare.frame();
    EXPECT_TRUE(m.videoError->active);
}

}  // namespace
}  // namespace tolmo::test
