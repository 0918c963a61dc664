// The audio players drawn on the process screen: a step with a content item's player and a choice
// step with question audio, played on the virtual clock through the app's audio output (without a
// sound device it runs silently on the frame clock), and files that cannot be played.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "adapters/threaded_audio_decoder.h"
#include "app/qt_audio_output.h"
#include "core/engine/dynamic_content.h"
#include "core/media/music_manager.h"
#include "core/media/music_player.h"
#include "core/runtime/scheduler.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_preferences.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

using nlohmann::json;

// `text` goes to content_long and `url` comes after it, so an audio item passes an empty text to
// reach its url. The remaining fields are written as empty strings, so that the parsed item has
// the same set of keys whatever its type.
json content(const std::string& id, const std::string& type, int position, const std::string& title,
             const std::string& text = "", const std::string& url = "") {
    return {{"id", id},         {"type", type},         {"title", title},      {"name", ""},
            {"url", url},       {"position", position}, {"content_short", ""}, {"content_long", text},
            {"information", ""}};
}

// The title fills both "name" and "title". The fields no test here varies get neutral values, and
// a step built without contents, such as the begin and end steps, carries an empty array rather
// than lacking the key.
json step(const std::string& id, const std::string& kind, const std::string& title, json contents = json::array()) {
    return {{"id", id},
            {"name", title},
            {"title", title},
            {"steps_type", kind},
            {"evidence", "not_applicable"},
            {"target", ""},
            {"rule", ""},
            {"value_1", ""},
            {"value_2", ""},
            {"value_type", ""},
            {"pictograms", json::array()},
            {"content", ""},
            {"permited_input", 0},
            {"process", {{"id", 0}, {"name", ""}}},
            {"helps", json::array()},
            {"contents", contents}};
}

// An empty target leaves "targets" an empty array, which is how the end node has no successor. The
// id must equal that of the step it stands for, since the diagram and the steps are joined by it.
json node(const std::string& id, const std::string& kind, const std::string& target) {
    json targets = json::array();
    if (!target.empty()) targets.push_back({{"id", target}, {"caption", ""}});
    return {{"id", id}, {"type", kind}, {"title", id}, {"targets", targets}};
}

// Begin, a normal step with a text and an audio item, a choice with question audio, the end.
// `questionUrl` names the question's file; its extension says how the download stored it.
class AudioScreen {
public:
    // `decoderFor`, when given, makes the decoder of the run from the data folder's root.
    using DecoderFor = std::function<std::unique_ptr<AudioDecoder>(const std::string& root)>;
    // The order matters: ports first, then the session's JSON, then the screen, so that the
    // process screen finds all of them in place when it is made. A test may still add files to the
    // fake decoder afterwards, because the run stops at the begin step, which plays nothing.
    AudioScreen(const std::string& language, const std::string& questionUrl, const DecoderFor& decoderFor = {}) {
        Ports& ports = ui.fakes().ports;
        ports.preferences = &preferences;
        // The factory is called here and not by the test because the data folder's root comes from
        // the harness, which exists only once this object is being built. An empty factory leaves
        // ownDecoder null, and the next line falls back to the fake.
        if (decoderFor) ownDecoder = decoderFor(ui.files().root());
        ports.audioDecoder = ownDecoder ? ownDecoder.get() : &decoder;
        // Silent, so that the players' time follows the virtual clock even where there is sound.
        audio =
            std::make_unique<app::QtAudioBackend>(Scheduler::current(), &ui.log(), app::QtAudioBackend::Mode::Silent);
        ports.audio = audio.get();

        const json steps = json::array(
            {step("b", "begin", "Start"),
             step("n1", "normal", "Listen to the pump",
                  json::array({content("t1", "T", 1, "Bearing", "A worn bearing rumbles under load."),
                               content("a1", "A", 2, "Bearing at full load", "", "https://media.example/a1.mp3")})),
             step("c1", "only_choice", "What do you hear?",
                  json::array({content("q1", "question-audio", 1, "The pump now", "", questionUrl),
                               content("101", "alternative", 2, "", "A steady hum"),
                               content("102", "alternative", 3, "", "A rumble")})),
             step("end", "end", "End")});
        // Node ids repeat the step ids above, giving the path b, n1, c1, end; a renamed step must
        // be renamed in both places.
        const json diagram = json::array({node("b", "begin", "n1"), node("n1", "normal", "c1"),
                                          node("c1", "only_choice", "end"), node("end", "end", "")});
        const json result = {{"type", "S"}, {"code", "200"}, {"description", "OK"}};
        Config& c = ui.app().ensureConfig();
        c.language = language;
        c.jsonSteps = json{{"result", result}, {"total_records", steps.size()}, {"steps", steps}}.dump();
        c.jsonDiagram = json{{"result", result}, {"diagram", {{"steps", diagram}}}}.dump();
        // The engine puts this id in front of the media file names, so it has to agree with the 43
        // in path() and in FixtureDecoder::fixture().
        c.processId = 43;
        c.processRevisionsId = 1;
        c.processName = "Pump acoustics";
        c.processAssetsName = "Pump P-102";
        c.processRevisionsUpdatedAt = "2024-02-01 08:00:00";
        c.processRevisionsComplianceCheck = 0;

        ui.app().addScreen("Process", [this](App& a) {
            ProcessScreen p = makeProcessScreen(a, ProcessServices{});
            // The pointer is copied out before the screen is moved to the app. It is not owned
            // here, and the tests use it to read the run's state behind the drawn items.
            engine = p.engine;
            return std::move(p.screen);
        });
        ui.app().loadScreen("Process");
        ui.run(0.3);
    }

    std::string path(const std::string& name) { return ui.files().root() + "/process/43-" + name; }
    // Taps, gives the engine 0.1 s of virtual time to change the step, then waits for the drawn
    // view. A failed assertion in settle() leaves only settle(), so the tests check actualStepId
    // themselves after calling this.
    void next() {
        ui.tap(QStringLiteral("btNext"));
        ui.run(0.1);
        settle();
    }
    // Until the step view has come to rest on the engine's page (its slide runs on the wall clock).
    void settle() {
        QQuickItem* view = ui.item(QStringLiteral("Scroll-Snap"));
        ASSERT_NE(view, nullptr);
        // qWaitFor runs Qt's event loop in real time, up to 10 seconds, which moves an animation
        // that frames on the virtual clock would not advance.
        const bool rested = QTest::qWaitFor(
            [&] {
                const int index = view->property("currentIndex").toInt();
                // The view's content may start at a position other than 0, so the origin is taken
                // off before comparing. With pages 400 wide, page 2 is at rest when x is 800.
                const double x = view->property("contentX").toDouble() - view->property("originX").toDouble();
                // The index is compared with the engine's page as well, since a view still resting
                // on the old page before its slide begins would satisfy the other two conditions.
                // Half a pixel allows for rounding in the animation.
                return index == static_cast<int>(std::lround(engine->nodes().scrollSnap->value)) &&
                       !view->property("moving").toBool() && std::abs(x - index * view->width()) < 0.5;
            },
            10000);
        EXPECT_TRUE(rested) << "the step view is still moving";
        // One more frame and a grab of the window lay out and draw the new page, so that positions
        // read or tapped next are current.
        ui.run(1.0 / 60);
        (void)ui.window().grabWindow();
    }
    // A missing item gives an empty string, so a comparison with the expected text fails with a
    // message instead of dereferencing null.
    QString text(const char* name) {
        QQuickItem* i = ui.item(QLatin1String(name));
        return i ? i->property("text").toString() : QString();
    }
    void expectSeen(const char* name) {
        QQuickItem* i = ui.item(QLatin1String(name));
        ASSERT_NE(i, nullptr) << name;
        EXPECT_TRUE(seenInWindow(*i, ui.window())) << name;
    }
    // The size is measured in the window, after any scaling of the item, and must reach 48 both
    // ways to be tapped easily.
    void expectTarget(const char* name) {
        QQuickItem* i = ui.item(QLatin1String(name));
        ASSERT_NE(i, nullptr) << name;
        EXPECT_GE(windowRect(*i).width(), 48) << name;
        EXPECT_GE(windowRect(*i).height(), 48) << name;
    }

    // Stays the first member: ownDecoder and audio are made on the scheduler that comes with it,
    // and members are destroyed in reverse order, so both are gone while it still stands.
    UiHarness ui;
    FakePreferences preferences;
    FakeAudioDecoder decoder;
    // Made on the screen's scheduler, and gone before it.
    std::unique_ptr<AudioDecoder> ownDecoder;
    std::unique_ptr<app::QtAudioBackend> audio;
    DynamicContent* engine = nullptr;
};

TEST(AudioPlayerUi, AStepWithAnAudioPlayerAndAChoiceWithQuestionAudio) {
    AudioScreen s("en", "https://media.example/q1.mp3");
    // 187 seconds are 3 × 60 + 7, hence the total of 03:07 below. The path must be the one the
    // engine builds, or the player would find no file.
    s.decoder.add(s.path("a1.mp3"), {true, 187, 1});
    s.decoder.add(s.path("q1.mp3"), {true, 30, 2});
    s.next();
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");
    s.expectSeen("musicPlayer");
    EXPECT_EQ(s.text("timeTotal"), QStringLiteral("03:07"));
    EXPECT_EQ(s.text("timeElapsed"), QStringLiteral("00:00"));
    // The title shown is the stored file's name without its extension, not the content item's
    // "Bearing at full load".
    EXPECT_EQ(s.text("trackTitle"), QStringLiteral("43-a1"));
    for (const char* b : {"btPlay", "btPreviousSong", "btNextSong", "btRepeat", "interactiveTimeBar"}) {
        s.expectSeen(b);
        s.expectTarget(b);
    }
    // One track: no shuffle to choose.
    QQuickItem* shuffle = s.ui.item(QStringLiteral("btShuffle"));
    // The button may be missing altogether or exist unseen; both are accepted.
    EXPECT_TRUE(!shuffle || !shuffle->isVisible());
    s.expectSeen("volumeIcon2");  // 0.8 at start
    s.ui.screenshot(QStringLiteral("audio-player-paused"));

    s.ui.tap(QStringLiteral("btPlay"));
    // The extra 0.1 s keeps the reading off the boundary between two seconds: the label drops the
    // fraction, so 5.1 shows as 00:05 even if playing starts a few frames after the tap.
    s.ui.run(5.1);
    (void)s.ui.window().grabWindow();
    EXPECT_EQ(s.text("timeElapsed"), QStringLiteral("00:05"));
    s.expectSeen("btPause");
    s.ui.screenshot(QStringLiteral("audio-player-playing"));
    // Each matching log line adds 1. Exactly one is expected after five seconds of playing, so the
    // notice is neither lost nor repeated with the frames.
    int lines = 0;
    for (const auto& l : s.ui.log().lines()) lines += l.find("no sound device") != std::string::npos;
    EXPECT_EQ(lines, 1) << s.ui.log().text();

    // The step change removes the player; the choice plays its question audio.
    s.next();
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    EXPECT_TRUE(s.engine->widgets().all<MusicPlayer>().empty());
    // A loop that runs at most once, used as an `if` that keeps the pointer local: the item may be
    // gone, or still be there but hidden.
    for (QQuickItem* p = s.ui.item(QStringLiteral("musicPlayer")); p; p = nullptr) EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(s.text("nowPlaying_t"), QStringLiteral("---"));
    s.ui.run(1.0);
    s.expectSeen("btToggle");
    s.expectTarget("btToggle");
    s.ui.tap(QStringLiteral("btToggle"));
    s.ui.run(3.1);
    (void)s.ui.window().grabWindow();
    // The four trailing spaces belong to the label's text, so the comparison needs them.
    EXPECT_EQ(s.text("nowPlaying_t"), QStringLiteral("00:03/00:30    "));
    s.expectSeen("volumeIcon1");  // 0.5 at start
    s.ui.screenshot(QStringLiteral("audio-question-playing"));
}

// The app's decoder thread on the fixture tracks, under the names the engine gives the files.
class FixtureDecoder : public AudioDecoder {
public:
    // The real decoder is tied to the current scheduler, so an instance can be made only while a
    // harness is up; AudioScreen sees to that by calling the factory in its constructor.
    explicit FixtureDecoder(const std::string& root) : real_(Scheduler::current()), root_(root) {}
    AsyncResult<Result<AudioSourcePtr>> openMp3(const std::string& path) override {
        return real_.openMp3(fixture(path));
    }
    AsyncResult<Result<AudioSourcePtr>> openWav(const std::string& path) override {
        return real_.openWav(fixture(path));
    }
    AsyncResult<Result<AudioClip>> decodeMp3(const std::string& path) override {
        return real_.decodeMp3(fixture(path));
    }
    AsyncResult<Result<AudioClip>> decodeWav(const std::string& path) override {
        return real_.decodeWav(fixture(path));
    }

private:
    // Translates the three names these tests use and sends any other to a file called "missing". A
    // file stored under an unexpected name or extension therefore fails to open instead of playing
    // by accident.
    std::string fixture(const std::string& path) const {
        const std::string media = std::string(TOLMO_FIXTURES_DIR) + "/media/";
        if (path == root_ + "/process/43-a1.mp3") return media + "track-187s.mp3";
        if (path == root_ + "/process/43-q1.mp3") return media + "question-30s-stereo.mp3";
        if (path == root_ + "/process/43-q1.wav") return media + "short-2.5s.wav";
        return media + "missing";
    }
    ThreadedAudioDecoder real_;
    std::string root_;
};

std::unique_ptr<AudioDecoder> fixtureDecoder(const std::string& root) {
    return std::make_unique<FixtureDecoder>(root);
}

TEST(AudioPlayerUi, TheFixtureTracksThroughTheDecoderThread) {
    AudioScreen s("es-419", "https://media.example/q1.mp3", fixtureDecoder);
    s.next();
    // Decoding takes real time on another thread, so the total is awaited rather than read after a
    // fixed number of frames.
    ASSERT_TRUE(s.ui.runUntil([&] { return s.text("timeTotal") == QStringLiteral("03:07"); }, 10));
    s.ui.tap(QStringLiteral("btPlay"));
    s.ui.run(2.1);
    EXPECT_EQ(s.text("timeElapsed"), QStringLiteral("00:02"));
    s.next();
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    s.ui.run(1.0);
    // The play list stays empty until the question's track has been opened, and a tap before that
    // would have nothing to play. at(0) counts on the choice step having its manager.
    ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->widgets().all<MusicManager>().at(0)->playList.empty(); }, 10));
    s.ui.tap(QStringLiteral("btToggle"));
    s.ui.run(1.1);
    EXPECT_EQ(s.text("nowPlaying_t"), QStringLiteral("00:01/00:30    "));
}

// A question whose address names a WAVE file is stored as ".wav" and plays from the fixture file.
TEST(AudioPlayerUi, AWaveQuestionAudioPlaysThroughTheDecoderThread) {
    // The address ends in upper case while fixture() knows only "43-q1.wav", so the test also
    // covers the lowering of the extension.
    AudioScreen s("en", "https://media.example/q1.WAV", fixtureDecoder);
    s.next();
    s.next();
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    s.ui.run(1.0);
    ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->widgets().all<MusicManager>().at(0)->playList.empty(); }, 10));
    QQuickItem* unavailable = s.ui.item(QStringLiteral("unavailable"));
    EXPECT_TRUE(!unavailable || !unavailable->isVisible());
    s.ui.tap(QStringLiteral("btToggle"));
    s.ui.run(1.1);
    (void)s.ui.window().grabWindow();
    // The fixture lasts 2.5 seconds and the label drops fractions, giving a total of 00:02.
    EXPECT_EQ(s.text("nowPlaying_t"), QStringLiteral("00:01/00:02    "));
    s.ui.screenshot(QStringLiteral("audio-question-wave-playing"));
}

TEST(AudioPlayerUi, FilesThatCannotBePlayedSaySoAndThePanelWorks) {
    // The content item's file is missing; the question's is stored as MPEG audio but holds WAVE.
    AudioScreen s("pt-BR", "https://media.example/q1.mp3");
    // Only the question's file is registered, marked as unplayable; a1.mp3 is left out on purpose
    // and so counts as missing.
    s.decoder.add(s.path("q1.mp3"), {false, 30, 1});
    s.next();
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");
    const QString cannot = QStringLiteral("Não é possível reproduzir este áudio");
    EXPECT_EQ(s.text("unavailable"), cannot);
    s.expectSeen("unavailable");
    QQuickItem* player = s.ui.item(QStringLiteral("musicPlayer"));
    EXPECT_TRUE(!player || !player->isVisible());
    s.ui.screenshot(QStringLiteral("audio-player-cannot-play-pt-BR"));

    s.next();
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    s.ui.run(1.2);
    (void)s.ui.window().grabWindow();
    // The player's message had the same object name; the step check above makes sure that this one
    // belongs to the question.
    EXPECT_EQ(s.text("unavailable"), cannot);
    s.expectSeen("unavailable");
    // The choice still works.
    s.ui.tap(QStringLiteral("btAlternative"));
    s.ui.run(0.3);
    // Next becomes available once an alternative is chosen, so audio that cannot be played does
    // not block the run.
    EXPECT_TRUE(s.engine->nodes().btNext->interactable);
    s.ui.screenshot(QStringLiteral("audio-question-cannot-play-pt-BR"));
}

}  // namespace
}  // namespace tolmo::test
