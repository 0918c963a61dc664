/*
 * Turns microphone sound into text with PocketSphinx on a thread of its own. startRecording()
 * gives the recording a take number, queues a Begin job and has the audio input add its samples as
 * Audio jobs; the decoder thread works through the queue in order and posts what it hears back
 * through the scheduler. Front holds the subscriber and the recording state without a lock, so it
 * must be used only on the thread that runs the scheduler's tasks. The take goes with each job and
 * decoder event, which tells leftovers of an earlier recording from the current one.
 */
#include "adapters/pocketsphinx_recognizer.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "core/runtime/scheduler.h"

namespace tolmo {

namespace {

constexpr int kSampleRate = 16000;
// Sound waiting for the decoder beyond this is dropped rather than held without bound.
constexpr std::size_t kMaxQueuedSamples = 30 * kSampleRate;

// "en-US" gives "en-us", while "en_US" or "../x" gives an empty string, which findSpeechModel()
// answers with an empty model.
std::string lowerTag(const std::string& tag) {
    std::string out;
    for (char c : tag) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (plain) {
            out += c;
        } else {
            return {};  // a tag never names a path outside the model folder
        }
    }
    return out;
}

std::string existing(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec) ? p.string() : std::string();
}

// The first file of the folder whose name ends with `suffix`.
std::string firstEndingWith(const std::filesystem::path& dir, const std::string& suffix) {
    std::error_code ec;
    std::vector<std::string> names;
    // With `ec`, a folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the choice the same on each run.
    std::sort(names.begin(), names.end());
    return names.empty() ? std::string() : names.front();
}

}  // namespace

// For "en-US" the acoustic model is the folder en-us/en-us under the root, beside
// en-us/en-us.lm.bin and en-us/cmudict-en-us.dict; other files with the same endings serve as
// substitutes. Without the acoustic folder the result is empty. A missing language model or
// dictionary leaves just that field empty, for hasModel() to judge.
SpeechModel findSpeechModel(const std::string& modelRoot, const std::string& tag) {
    SpeechModel m;
    const std::string lower = lowerTag(tag);
    if (lower.empty() || modelRoot.empty()) return m;
    const std::filesystem::path dir = std::filesystem::path(modelRoot) / lower;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir / lower, ec)) return m;
    m.acoustic = (dir / lower).string();
    m.languageModel = existing(dir / (lower + ".lm.bin"));
    if (m.languageModel.empty()) m.languageModel = firstEndingWith(dir, ".lm.bin");
    m.dictionary = existing(dir / ("cmudict-" + lower + ".dict"));
    if (m.dictionary.empty()) m.dictionary = firstEndingWith(dir, ".dict");
    return m;
}

// What the decoder tells the frame thread.
enum class Heard { Partial, Final, Ended, Failed, StartFailed };

// The recognizer owns this through a shared_ptr and posted tasks hold weak ones, so a task that
// runs after the recognizer is gone finds nothing to act on.
struct PocketSphinxRecognizer::Front {
    explicit Front(AudioInput& in) : input(in) {}

    AudioInput& input;
    SpeechEvents events;
    bool subscribed = false;
    // Bumped by each (un)subscription: events meant for an earlier subscriber are dropped.
    int subscription = 0;
    // Bumped by each recording and each (un)subscription: what the decoder says of an earlier
    // recording is dropped.
    int take = 0;
    bool recording = false;
    std::string language;
    bool available = false;

    void fromDecoder(Heard what, int fromTake, const std::string& text) {
        if (fromTake != take) return;
        switch (what) {
            case Heard::Partial:
                if (recording && subscribed && events.partial) events.partial(text);
                break;
            case Heard::Final:
                // Also after a stop: what was heard until then.
                if (subscribed && events.final) events.final(text);
                break;
            case Heard::Ended:
                // False when the recording was already stopped, so an event that was still on its
                // way neither stops the input again nor reaches the subscriber.
                if (!endRecording()) return;
                if (subscribed && events.endOfSpeech) events.endOfSpeech();
                break;
            case Heard::Failed:
            case Heard::StartFailed:
                if (!endRecording()) return;
                if (!subscribed) return;
                if (what == Heard::Failed && events.error) events.error(text);
                if (what == Heard::StartFailed && events.startError) events.startError(text);
                break;
        }
    }

    bool endRecording() {
        if (!recording) return false;
        recording = false;
        input.stop();
        return true;
    }
};

// The decoder thread: one utterance per recording, fed with the samples of that recording.
class PocketSphinxRecognizer::Decoder {
public:
    Decoder(Scheduler& scheduler, std::weak_ptr<Front> front, const PocketSphinxOptions& options)
        : scheduler_(scheduler), front_(std::move(front)), options_(options), thread_([this] { run(); }) {}

    // run() looks at quit_ before the queue, so waiting jobs are dropped. The decoder is freed
    // only after the join, when its thread can no longer use it.
    ~Decoder() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (ps_) ps_free(ps_);
    }

    void begin(int take, SpeechModel model, std::string tag) {
        Job job{Job::Begin, take, {}, std::move(model), std::move(tag)};
        push(std::move(job));
    }

    // Any thread.
    void audio(int take, const std::int16_t* data, std::size_t count) {
        std::lock_guard lock(mutex_);
        // The limit is 480,000 samples, or 30 seconds. A block that would pass it is dropped
        // whole: with 479,900 waiting, a block of 160 is lost while one of 100 still fits.
        if (queuedSamples_ + count > kMaxQueuedSamples) return;
        queuedSamples_ += count;
        // The samples are copied because they are decoded later, on the other thread.
        jobs_.push_back(Job{Job::Audio, take, std::vector<std::int16_t>(data, data + count), {}, {}});
        wake_.notify_one();
    }

    // Queued behind the sound already handed over, so that is decoded before the utterance is
    // finished.
    void end(int take) { push(Job{Job::End, take, {}, {}, {}}); }

private:
    struct Job {
        enum Kind { Begin, Audio, End } kind;
        int take;
        std::vector<std::int16_t> samples;
        SpeechModel model;
        std::string tag;
    };

    void push(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    void tell(Heard what, int take, std::string text = {}) {
        scheduler_.post([front = front_, what, take, text = std::move(text)] {
            if (auto f = front.lock()) f->fromDecoder(what, take, text);
        });
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
                if (quit_) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                // Only waiting sound counts towards the limit, not the block about to be decoded.
                if (job.kind == Job::Audio) queuedSamples_ -= job.samples.size();
            }
            if (job.kind == Job::Begin) beginUtterance(job);
            // current_ is -1 between utterances and takes start at 1, so sound that arrives after
            // an utterance ended, or for one that did not start, matches nothing and is discarded.
            // In the same way an End job does not finish an utterance twice.
            if (job.kind == Job::Audio && job.take == current_) decode(job.samples);
            if (job.kind == Job::End && job.take == current_) finishUtterance(false);
        }
        // Quitting in the middle of an utterance: it is closed before the destructor frees the
        // decoder. current_ is set only after a successful start, so ps_ is not null here.
        if (current_ >= 0) ps_end_utt(ps_);
    }

    bool load(const SpeechModel& model, const std::string& tag) {
        // The decoder is kept between recordings in the same language, which spares reading the
        // model files again. Only the tag is compared, not the paths.
        if (ps_ && loadedTag_ == tag) return true;
        if (ps_) ps_free(ps_);
        ps_ = nullptr;
        // Cleared before the attempt, so a load that fails is tried again at the next recording.
        loadedTag_.clear();
        const bool grammar = !options_.grammar.empty();
        // With a grammar no "-lm" is passed; the grammar is installed as the active search further
        // down.
        cmd_ln_t* config = grammar ? cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acoustic.c_str(), "-dict",
                                                 model.dictionary.c_str(), "-logfn", "/dev/null", nullptr)
                                   : cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acoustic.c_str(), "-lm",
                                                 model.languageModel.c_str(), "-dict", model.dictionary.c_str(),
                                                 "-logfn", "/dev/null", nullptr);
        if (!config) return false;
        ps_ = ps_init(config);
        // ps_init() keeps its own reference to the configuration, so this one is released whether
        // or not it succeeded.
        cmd_ln_free_r(config);
        if (!ps_) return false;
        if (grammar &&
            (ps_set_jsgf_string(ps_, "phrases", options_.grammar.c_str()) < 0 || ps_set_search(ps_, "phrases") < 0)) {
            ps_free(ps_);
            ps_ = nullptr;
            return false;
        }
        loadedTag_ = tag;
        return true;
    }

    void beginUtterance(const Job& job) {
        current_ = -1;
        if (!load(job.model, job.tag)) {
            tell(Heard::StartFailed, job.take, "the speech model for " + job.tag + " could not be loaded");
            return;
        }
        if (ps_start_utt(ps_) < 0) {
            tell(Heard::StartFailed, job.take, "the speech decoder did not start");
            return;
        }
        // Set only once the utterance runs; from here on the jobs of this take are accepted.
        current_ = job.take;
        heard_ = false;
        silent_ = 0;
        lastPartial_.clear();
    }

    // Each block falls into one of three cases: speech is going on, and a changed hypothesis is
    // sent as a partial; speech was heard and has now stopped, which finishes the utterance; or
    // nothing has been heard so far, and the silence is added up.
    void decode(const std::vector<std::int16_t>& samples) {
        if (ps_process_raw(ps_, samples.data(), samples.size(), FALSE, FALSE) < 0) {
            const int take = current_;
            ps_end_utt(ps_);
            // The rest of this recording's queued sound no longer matches and is skipped.
            current_ = -1;
            tell(Heard::Failed, take, "the speech decoder failed");
            return;
        }
        if (ps_get_in_speech(ps_)) {
            heard_ = true;
            silent_ = 0;
            std::int32_t score = 0;
            const char* hyp = ps_get_hyp(ps_, &score);
            // Many blocks leave the hypothesis as it was, so only a text that differs from the
            // last one sent is posted.
            if (hyp && *hyp && lastPartial_ != hyp) {
                lastPartial_ = hyp;
                tell(Heard::Partial, current_, lastPartial_);
            }
            return;
        }
        if (heard_) {
            finishUtterance(true);
            return;
        }
        silent_ += samples.size();
        // Counted in samples: a limit of 5 seconds would be 80,000, reached with the 500th block
        // of 160. Ended is then sent without a Final, as there is no text.
        if (static_cast<double>(silent_) >= options_.silenceLimit * kSampleRate) {
            const int take = current_;
            ps_end_utt(ps_);
            current_ = -1;
            tell(Heard::Ended, take);
        }
    }

    // The utterance is over: by the end of speech, or because the recording was stopped.
    void finishUtterance(bool endOfSpeech) {
        const int take = current_;
        // The utterance is ended before the hypothesis is read, since ending it lets the decoder
        // complete its search over all the sound.
        ps_end_utt(ps_);
        current_ = -1;
        std::int32_t score = 0;
        const char* hyp = ps_get_hyp(ps_, &score);
        // Posted ahead of Ended, which stops the recording. After stopRecording() only the Final
        // is sent, as the caller already knows of the end.
        if (hyp && *hyp) tell(Heard::Final, take, hyp);
        if (endOfSpeech) tell(Heard::Ended, take);
    }

    Scheduler& scheduler_;
    const std::weak_ptr<Front> front_;
    const PocketSphinxOptions options_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::size_t queuedSamples_ = 0;
    bool quit_ = false;

    // Decoder thread only.
    ps_decoder_t* ps_ = nullptr;
    std::string loadedTag_;
    int current_ = -1;  // the take of the utterance being decoded
    bool heard_ = false;
    std::size_t silent_ = 0;
    std::string lastPartial_;

    std::thread thread_;  // last: starts once everything above is there
};

PocketSphinxRecognizer::PocketSphinxRecognizer(Scheduler& scheduler, AudioInput& input, DiagnosticLog* log,
                                               PocketSphinxOptions options)
    : scheduler_(scheduler),
      input_(input),
      log_(log),
      options_(std::move(options)),
      front_(std::make_shared<Front>(input)) {
    input_.onPresenceChanged([this] { refreshAvailability(); });
}

// The order matters. The presence handler captures `this`, so it is removed first; the sample
// callback holds a plain pointer to the decoder, so the input is stopped before the decoder goes;
// and resetting front_ last makes the tasks still posted find an expired pointer.
PocketSphinxRecognizer::~PocketSphinxRecognizer() {
    input_.onPresenceChanged({});
    if (front_->recording) input_.stop();
    decoder_.reset();
    front_.reset();
}

void PocketSphinxRecognizer::subscribe(SpeechEvents events) {
    front_->events = std::move(events);
    front_->subscribed = true;
    ++front_->subscription;
    ++front_->take;
}

void PocketSphinxRecognizer::unsubscribe() {
    front_->events = {};
    front_->subscribed = false;
    ++front_->subscription;
    ++front_->take;
}

void PocketSphinxRecognizer::requestPermission() {
    // The desktop asks nobody: a microphone that is there may be used.
    const SpeechAuthorization status =
        input_.present() ? SpeechAuthorization::Authorized : SpeechAuthorization::Restricted;
    // The answer is posted rather than given within the call, and the subscription number keeps it
    // from a subscriber who came later.
    scheduler_.post([front = std::weak_ptr<Front>(front_), status, subscription = front_->subscription] {
        auto f = front.lock();
        if (f && f->subscribed && f->subscription == subscription && f->events.authorization)
            f->events.authorization(status);
    });
}

void PocketSphinxRecognizer::setLanguage(const std::string& tag) {
    front_->language = tag;
    if (!hasModel(tag) && log_) log_->log("speech: no model for " + tag + " under " + options_.modelRoot);
    if (!input_.present() && log_) log_->log("speech: no microphone; dictation is unavailable");
    refreshAvailability();
}

bool PocketSphinxRecognizer::hasModel(const std::string& tag) const {
    const SpeechModel m = findSpeechModel(options_.modelRoot, tag);
    // A grammar takes the place of the general language model.
    return options_.grammar.empty() ? m.complete() : !m.acoustic.empty() && !m.dictionary.empty();
}

// Called when the language or the microphone's presence changes. The model files are looked up
// again each time, so the result reflects the folder as it is now.
void PocketSphinxRecognizer::refreshAvailability() {
    front_->available = hasModel(front_->language) && input_.present();
    scheduler_.post(
        [front = std::weak_ptr<Front>(front_), available = front_->available, subscription = front_->subscription] {
            auto f = front.lock();
            if (f && f->subscribed && f->subscription == subscription && f->events.availability)
                f->events.availability(available);
        });
}

bool PocketSphinxRecognizer::isRecording() const {
    return front_->recording;
}

void PocketSphinxRecognizer::startRecording() {
    Front& f = *front_;
    if (f.recording) return;
    // Checks the subscription rather than the take, because the first two refusals below happen
    // before a take is given out.
    auto refuse = [this](std::string why) {
        scheduler_.post(
            [front = std::weak_ptr<Front>(front_), why = std::move(why), subscription = front_->subscription] {
                auto fr = front.lock();
                if (fr && fr->subscribed && fr->subscription == subscription && fr->events.startError)
                    fr->events.startError(why);
            });
    };
    if (!input_.present()) return refuse("no microphone");
    if (!hasModel(f.language)) return refuse("no speech model for " + f.language);
    SpeechModel model = findSpeechModel(options_.modelRoot, f.language);

    // Made at the first recording and then kept, along with its thread and loaded model.
    if (!decoder_) decoder_ = std::make_unique<Decoder>(scheduler_, front_, options_);
    const int take = ++f.take;
    f.recording = true;
    // Begin is queued before the input starts. Samples that got ahead of it would match no
    // utterance and be lost.
    decoder_->begin(take, std::move(model), f.language);
    Decoder* decoder = decoder_.get();
    auto samples = [decoder, take](const std::int16_t* data, std::size_t count) { decoder->audio(take, data, count); };
    // The message goes through the scheduler, so Front is touched only in its tasks, whichever
    // thread the input calls from.
    auto failed = [&scheduler = scheduler_, front = std::weak_ptr<Front>(front_), take](const std::string& message) {
        scheduler.post([front, take, message] {
            if (auto fr = front.lock()) fr->fromDecoder(Heard::Failed, take, message);
        });
    };
    Status started = input_.start(std::move(samples), std::move(failed));
    if (!started.ok()) {
        // Cleared at once, so if the decoder also posts a StartFailed for this take,
        // endRecording() returns false and the subscriber gets a single startError.
        f.recording = false;
        decoder_->end(take);
        refuse(started.error());
    }
}

void PocketSphinxRecognizer::stopRecording() {
    Front& f = *front_;
    if (!f.recording) return;
    // The take stays as it is, unlike in unsubscribe(), so the Final for the sound heard so far
    // still gets through.
    f.recording = false;
    input_.stop();
    decoder_->end(f.take);
}

}  // namespace tolmo
