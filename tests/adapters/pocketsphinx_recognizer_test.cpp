// The PocketSphinx recogniser with Debian's US English model, fed from a recorded phrase instead of
// a microphone: the decoding pipeline end to end, and the ways dictation is refused.
#include "adapters/pocketsphinx_recognizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "adapters/steady_frames.h"
#include "fakes/fake_diagnostic_log.h"
#include "support/test_support.h"

// Under LeakSanitizer: sphinxbase's grammar parser keeps some of the text it parsed, which is not
// ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage. The pattern
    // matches leaks whose stack passes through that library, so leaks elsewhere are still
    // reported.
    return "leak:libsphinxbase.so\n";
}

namespace tolmo {
namespace {

const std::string kModelRoot = "/usr/share/pocketsphinx/model";
// Limiting the decoder to three phrases makes the expected text exact, and lets the tests demand
// that partial results be beginnings of "open the valve".
const std::string kGrammar =
    "#JSGF V1.0;\ngrammar notes;\npublic <phrase> = open the valve | close the valve | check the pump pressure;\n";

// The samples of a 16 kHz mono 16-bit PCM WAV file.
std::vector<std::int16_t> readWav(const std::string& path) {
    const std::string bytes = test::readFile(path);
    std::vector<std::int16_t> out;
    // Skips the 12 bytes of "RIFF", the file size and "WAVE". What follows is a run of chunks,
    // each with a 4-byte name, a 4-byte size and its payload.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            // The size in the header is cut to the bytes that are really there, then halved to
            // count 16-bit samples: 32000 bytes give 16000 samples, one second.
            const std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
            out.resize(n);
            std::memcpy(out.data(), bytes.data() + at + 8, n * 2);
            return out;
        }
        // RIFF pads a chunk of odd size with one byte that its size does not count: a size of 5
        // advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // No data chunk was found. The empty result then fails the length check in SetUp().
    return out;
}

// A microphone that plays a recording in chunks of 100 ms, from a thread of its own, then stays
// silent until it is stopped.
class RecordedInput : public AudioInput {
public:
    explicit RecordedInput(std::vector<std::int16_t> samples, bool isPresent = true)
        : samples_(std::move(samples)), present_(isPresent) {}
    // Destroying a std::thread that is still joinable ends the program, so the thread is joined
    // first.
    ~RecordedInput() override { stop(); }

    bool present() const override { return present_; }
    void onPresenceChanged(std::function<void()> fn) override { presence_ = std::move(fn); }
    // Any earlier playback is joined before the flag is cleared and thread_ is assigned; assigning
    // over a running thread would end the program. The failure callback is ignored, as this
    // microphone does not break down.
    Status start(Samples samples, Failure) override {
        stop();
        ++starts;
        stopping_ = false;
        thread_ = std::thread([this, samples = std::move(samples)] {
            // 1600 samples are 100 ms at 16 kHz. The pause is only 2 ms, so the recording plays
            // much faster than real time; the last chunk may be shorter.
            for (std::size_t at = 0; at < samples_.size() && !stopping_; at += 1600) {
                samples(samples_.data() + at, std::min<std::size_t>(1600, samples_.size() - at));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        return Ok{};
    }
    // The flag is set before the join so that playback ends after the current chunk. Do not call
    // it from the samples callback: the thread would be joining itself. Calling it twice is
    // harmless.
    void stop() override {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

    // Runs the presence callback on the caller's thread, before returning.
    void plug(bool isPresent) {
        present_ = isPresent;
        if (presence_) presence_();
    }
    int starts = 0;

private:
    std::vector<std::int16_t> samples_;
    bool present_;
    std::function<void()> presence_;
    // Written by the thread that starts or stops, read by the playing thread.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Every event the recogniser delivered, in order, as text.
struct Heard {
    // Partial results are kept out of this list, so exact comparisons of it do not depend on how
    // many of them arrived.
    std::vector<std::string> events;
    std::vector<std::string> partials;
    std::string final;
    // The handlers hold a pointer to this object, which must stay at its address for as long as
    // the subscription lasts.
    SpeechEvents subscriber() {
        SpeechEvents e;
        e.authorization = [this](SpeechAuthorization a) {
            events.push_back(a == SpeechAuthorization::Authorized ? "authorized" : "not authorized");
        };
        e.availability = [this](bool a) { events.push_back(a ? "available" : "unavailable"); };
        e.error = [this](const std::string& m) { events.push_back("error: " + m); };
        e.startError = [this](const std::string& m) { events.push_back("start error: " + m); };
        e.partial = [this](const std::string& t) { partials.push_back(t); };
        e.final = [this](const std::string& t) {
            final = t;
            events.push_back("final: " + t);
        };
        e.endOfSpeech = [this] { events.push_back("end of speech"); };
        return e;
    }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

class PocketSphinxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the model package the tests are skipped, not failed; the skip also keeps the
        // test body from running.
        if (!findSpeechModel(kModelRoot, "en-US").complete()) GTEST_SKIP() << "pocketsphinx-en-us is not installed";
        phrase = readWav(TOLMO_FIXTURES_DIR "/speech/open-the-valve.wav");
        ASSERT_GT(phrase.size(), 16000u);
    }

    test::SteadyFrames frames;
    test::FakeDiagnosticLog log;
    std::vector<std::int16_t> phrase;
};

TEST_F(PocketSphinxTest, FindsDebiansModelAndNoneForOtherLanguages) {
    const SpeechModel en = findSpeechModel(kModelRoot, "en-US");
    EXPECT_EQ(en.acoustic, kModelRoot + "/en-us/en-us");
    EXPECT_EQ(en.languageModel, kModelRoot + "/en-us/en-us.lm.bin");
    EXPECT_EQ(en.dictionary, kModelRoot + "/en-us/cmudict-en-us.dict");
    // The last two tags contain path parts. They are refused as tags, even though "en-us/../en-us"
    // leads back to the folder that exists.
    for (const char* tag : {"es-ES", "pt-BR", "", "../en-us", "en-us/../en-us"})
        EXPECT_FALSE(findSpeechModel(kModelRoot, tag).complete()) << tag;
}

TEST_F(PocketSphinxTest, DecodesAPhraseWithPartialResultsThenTheFinalOneAndTheEndOfSpeech) {
    // Declared before the recogniser that is given it, so it is destroyed after it.
    RecordedInput mic(phrase);
    PocketSphinxRecognizer speech(frames.scheduler, mic, &log, {kModelRoot, kGrammar});
    Heard heard;
    speech.subscribe(heard.subscriber());
    speech.requestPermission();
    speech.setLanguage("en-US");
    frames.ticks(1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"authorized", "available"}));

    speech.startRecording();
    EXPECT_TRUE(speech.isRecording());
    ASSERT_TRUE(frames.runUntil([&] { return heard.has("end of speech"); }, 60)) << heard.events.back();
    EXPECT_EQ(heard.final, "open the valve");
    EXPECT_EQ(heard.events.back(), "end of speech");
    EXPECT_EQ(heard.events[heard.events.size() - 2], "final: open the valve");
    EXPECT_FALSE(heard.partials.empty());
    // find() returning 0 means that the partial text is a beginning of the phrase: "open the"
    // passes, "close" does not.
    for (const auto& p : heard.partials) EXPECT_EQ(std::string("open the valve").find(p), 0u) << p;
    EXPECT_FALSE(speech.isRecording());

    // A second dictation decodes again, with the model already loaded.
    heard = {};
    // heard was reset by assignment and keeps its address; subscribing again installs handlers for
    // the second run.
    speech.subscribe(heard.subscriber());
    speech.startRecording();
    ASSERT_TRUE(frames.runUntil([&] { return heard.has("end of speech"); }, 60));
    EXPECT_EQ(heard.final, "open the valve");
    EXPECT_EQ(mic.starts, 2);
}

TEST_F(PocketSphinxTest, StoppedRecordingEndsWithoutEndOfSpeechAndLaterWordsAreDropped) {
    RecordedInput mic(phrase);
    PocketSphinxRecognizer speech(frames.scheduler, mic, &log, {kModelRoot, kGrammar});
    Heard heard;
    speech.subscribe(heard.subscriber());
    speech.setLanguage("en-US");
    speech.startRecording();
    // Waits for a first partial result, so the stop falls in the middle of a dictation that is
    // known to be decoding.
    ASSERT_TRUE(frames.runUntil([&] { return !heard.partials.empty(); }, 60));
    speech.stopRecording();
    EXPECT_FALSE(speech.isRecording());
    // The condition is never true: the call only lets frames run long enough for late events to
    // show up.
    frames.runUntil([] { return false; }, 1.0);
    EXPECT_FALSE(heard.has("end of speech"));
    // What was heard until the stop may come as the final result; nothing after it.
    if (!heard.final.empty()) {
        EXPECT_EQ(std::string("open the valve").find(heard.final), 0u) << heard.final;
    }
    const auto partials = heard.partials.size();

    // Unsubscribed: a recording's events reach nobody, and the recogniser stays usable.
    speech.startRecording();
    // Unsubscribes while the recording is still running; the count of partial results taken above
    // must not move.
    speech.unsubscribe();
    frames.runUntil([] { return false; }, 1.0);
    EXPECT_EQ(heard.partials.size(), partials);
    speech.stopRecording();
}

// One way of being refused: the setup, the events expected in their order, and a text that the
// diagnostic log must contain.
struct Refusal {
    const char* name;
    bool microphone;
    const char* language;
    std::vector<std::string> events;
    const char* logged;
};

class PocketSphinxRefusal : public PocketSphinxTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PocketSphinxRefusal, IsReportedAtOnceAndNeverRecords) {
    const Refusal& r = GetParam();
    RecordedInput mic(phrase, r.microphone);
    PocketSphinxRecognizer speech(frames.scheduler, mic, &log);
    Heard heard;
    speech.subscribe(heard.subscriber());
    speech.requestPermission();
    speech.setLanguage(r.language);
    speech.startRecording();
    // Checked before a frame has run: the refusal takes effect inside startRecording(), and only
    // its events wait for the tick. The microphone must not have been started either.
    EXPECT_FALSE(speech.isRecording());
    frames.ticks(1);
    EXPECT_EQ(heard.events, r.events);
    EXPECT_EQ(mic.starts, 0);
    EXPECT_TRUE(log.contains(r.logged)) << log.text();
}

// Each case lacks just one thing: the first has a language with a model but no microphone, the
// second a microphone but no model. The names become part of the test names, where GoogleTest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PocketSphinxRefusal,
                         ::testing::Values(Refusal{"NoMicrophone",
                                                   false,
                                                   "en-US",
                                                   {"not authorized", "unavailable", "start error: no microphone"},
                                                   "speech: no microphone"},
                                           Refusal{
                                               "NoSpanishModel",
                                               true,
                                               "es-ES",
                                               {"authorized", "unavailable", "start error: no speech model for es-ES"},
                                               "speech: no model for es-ES"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PocketSphinxTest, AMicrophonePluggedInMakesDictationAvailable) {
    RecordedInput mic(phrase, false);
    PocketSphinxRecognizer speech(frames.scheduler, mic, &log);
    Heard heard;
    speech.subscribe(heard.subscriber());
    speech.setLanguage("en-US");
    mic.plug(true);
    frames.ticks(1);
    // Both changes are delivered by the one tick, in order. There is no "authorized" because
    // permission was not requested.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"unavailable", "available"}));
}

}  // namespace
}  // namespace tolmo
