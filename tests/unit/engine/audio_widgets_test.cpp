// The audio players the engine makes: a content item's player, the help panel's and a choice
// step's question audio; each goes with its nodes.
#include <gtest/gtest.h>

#include "core/media/music_manager.h"
#include "core/media/music_player.h"
#include "engine_harness.h"
#include "fakes/fake_audio.h"

namespace tolmo::test {
namespace {

// Made before the run and gone after it: the run's players hold outputs of this backend.
struct AudioPorts {
    FakeAudioBackend backend;
    FakeAudioDecoder decoder;
};

// Bases are built in the order listed and destroyed in reverse, so AudioPorts must stay first:
// swapped, the fakes would be gone while the run's screen still held players.
struct AudioRun : AudioPorts, ProcessRun {
    AudioRun() : ProcessRun("tour") {
        ports.audio = &backend;
        ports.audioDecoder = &decoder;
        // The second number is the length in seconds that the players show: 20 here is the "00:20"
        // checked in the first test.
        decoder.add("/fake-data/process/41-c4.wav", {false, 20, 1});
        decoder.add("/fake-data/process/41-h4.mp3", {true, 40, 2});
        decoder.add("/fake-data/process/41-q4.mp3", {true, 30, 1});
    }
};

TEST(EngineAudio, AStepChangeRemovesThePlayingContentPlayer) {
    AudioRun r;
    r.open();
    r.next();
    r.frames(2);
    ASSERT_EQ(r.backend.outputs.size(), 1u);
    Node* audio = r.widgetInPanel("audioContent");
    EXPECT_TRUE(audio->hasTag("Audio"));
    EXPECT_EQ(audio->find("timeTotal")->text, "00:20");
    r.tap(audio->find("btPlay"));
    r.seconds(3);
    EXPECT_TRUE(r.backend.outputs[0]->isPlaying());
    EXPECT_EQ(audio->find("timeElapsed")->text, "00:03");

    r.next();
    // The single frame run by next() is enough: output, nodes and widget are gone without any
    // settling time.
    EXPECT_TRUE(r.backend.outputs.empty());
    EXPECT_TRUE(r.screen->findByTag("Audio").empty());
    EXPECT_EQ(r.e().widgets().all<MusicPlayer>().size(), 0u);
}

TEST(EngineAudio, HelpPlayersGoWithTheHelpPanelTheyBelongTo) {
    AudioRun r;
    r.open();
    r.next();
    r.node("panelMenu").active = true;
    const auto openHelp = [&] {
        r.e().nodes().backMenu->active = true;
        r.tap(r.screen->find("btHelp"));
        r.seconds(0.3);
    };
    openHelp();
    // One player belongs to the step's own audio content, the other to the help panel.
    ASSERT_EQ(r.e().widgets().all<MusicPlayer>().size(), 2u);
    Node* help = r.e().nodes().scrollHelp->children()[3].get();
    EXPECT_EQ(help->find("trackTitle")->text, "41-h4");
    EXPECT_EQ(help->find("timeTotal")->text, "00:40");
    openHelp();
    r.frames(2);
    // Opening help again leaves two; a help player left over from the first opening would make
    // three.
    EXPECT_EQ(r.e().widgets().all<MusicPlayer>().size(), 2u);
    EXPECT_EQ(r.backend.outputs.size(), 2u);
}

TEST(EngineAudio, AChoiceStepPlaysItsQuestionAudioFromTheLink) {
    AudioRun r;
    r.open();
    r.next();
    r.next();
    r.tap(r.e().nodes().btEvidence);
    r.next();
    r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes"));
    r.next();
    // Each pass answers a page with yes, takes the evidence if the page asks for it, and moves on;
    // the check after the loop pins that five passes end on c1.
    for (int i = 0; i < 5; ++i) {
        r.tap(r.widgetInPanel("buttonDecisionContent")->find("btYes"));
        if (r.e().nodes().evidence->active) r.tap(r.e().nodes().btEvidence);
        r.next();
    }
    ASSERT_EQ(r.e().runState().actualStepId, "c1");
    auto managers = r.e().widgets().all<MusicManager>();
    ASSERT_EQ(managers.size(), 1u);
    r.seconds(1.2);
    Node* audio = r.widgetInPanel("audioContent");
    // The audioContent template holds both controls; a choice step shows musicManager and hides
    // musicPlayer.
    EXPECT_FALSE(audio->find("musicPlayer")->active);
    EXPECT_TRUE(audio->find("musicManager")->active);
    r.tap(audio->find("btToggle"));
    r.seconds(2);
    // 30 is the length registered for 41-q4.mp3; the four trailing spaces are part of the expected
    // text.
    EXPECT_EQ(audio->find("nowPlaying_t")->text, "00:02/00:30    ");
}

}  // namespace
}  // namespace tolmo::test
