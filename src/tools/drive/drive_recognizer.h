#pragma once
// The driver's speech recogniser: fed with text instead of sound. Every language is available and
// permitted; what `hear` is given arrives as a partial result, then as the final result, then the
// end of speech, one per frame, through the scheduler's inbox as a real recogniser's events do.
#include <string>

#include "core/platform/speech_recognizer.h"

namespace tolmo {

class Scheduler;

class DriveRecognizer final : public SpeechRecognizer {
public:
    explicit DriveRecognizer(Scheduler& scheduler) : scheduler_(scheduler) {}

    void subscribe(SpeechEvents events) override;
    void unsubscribe() override;
    void requestPermission() override;
    void setLanguage(const std::string& tag) override;
    bool isRecording() const override { return recording_; }
    void startRecording() override { recording_ = true; }
    void stopRecording() override { recording_ = false; }

    // The partial result: every word but the last (the whole text when it is one word).
    static std::string partialOf(const std::string& text);
    // False when nothing is recording.
    bool hear(const std::string& text);

private:
    template <class F>
    void deliver(F fn);

    Scheduler& scheduler_;
    SpeechEvents events_;
    bool subscribed_ = false;
    bool recording_ = false;
    int generation_ = 0;
};

}  // namespace tolmo
