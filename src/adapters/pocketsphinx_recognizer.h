#pragma once
// Dictation with PocketSphinx: the microphone's samples go to a decoder on a thread of its own,
// which reports partial and final results and the end of speech through the scheduler's inbox.
// A language is available when its model is on the machine and a microphone is there.
#include <memory>
#include <string>

#include "adapters/audio_input.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/speech_recognizer.h"

namespace tolmo {

class Scheduler;

struct PocketSphinxOptions {
    // One folder per language tag in lower case ("en-us"), laid out as Debian's model package:
    // the acoustic model folder of the same name, <tag>.lm.bin and cmudict-<tag>.dict.
    std::string modelRoot = "/usr/share/pocketsphinx/model";
    // A JSGF grammar to recognise in place of the language's general model (short fixed phrases).
    std::string grammar;
    // A recording that hears no speech for this long (in seconds of sound) ends by itself.
    double silenceLimit = 8;
};

// The model files of a language tag; empty fields when the language has no model there.
struct SpeechModel {
    std::string acoustic;
    std::string languageModel;
    std::string dictionary;
    bool complete() const { return !acoustic.empty() && !languageModel.empty() && !dictionary.empty(); }
};
SpeechModel findSpeechModel(const std::string& modelRoot, const std::string& tag);

class PocketSphinxRecognizer final : public SpeechRecognizer {
public:
    PocketSphinxRecognizer(Scheduler& scheduler, AudioInput& input, DiagnosticLog* log,
                           PocketSphinxOptions options = {});
    ~PocketSphinxRecognizer() override;
    PocketSphinxRecognizer(const PocketSphinxRecognizer&) = delete;
    PocketSphinxRecognizer& operator=(const PocketSphinxRecognizer&) = delete;

    void subscribe(SpeechEvents events) override;
    void unsubscribe() override;
    void requestPermission() override;
    void setLanguage(const std::string& tag) override;
    bool isRecording() const override;
    void startRecording() override;
    void stopRecording() override;

private:
    struct Front;
    class Decoder;

    bool hasModel(const std::string& tag) const;
    void refreshAvailability();

    Scheduler& scheduler_;
    AudioInput& input_;
    DiagnosticLog* log_;
    PocketSphinxOptions options_;
    // Frame-thread state; what the decoder posts holds it weakly.
    std::shared_ptr<Front> front_;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace tolmo
