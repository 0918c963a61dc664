#pragma once
// A recogniser the test speaks through. Its events go through the scheduler's inbox, as a real
// recogniser's do, so they arrive at the next frame and only while someone is subscribed.
#include <set>
#include <string>

#include "core/platform/speech_recognizer.h"
#include "core/runtime/scheduler.h"

namespace tolmo::test {

class FakeSpeechRecognizer : public SpeechRecognizer {
public:
    explicit FakeSpeechRecognizer(Scheduler& scheduler) : scheduler_(scheduler) {}

    // What a permission request answers.
    SpeechAuthorization answer = SpeechAuthorization::Authorized;
    // Languages with a model; setLanguage reports the others unavailable.
    std::set<std::string> models{"en-US", "pt-BR", "es-ES"};
    // When set, startRecording fails with this message.
    std::string startFailure;

    std::string language;
    int permissionRequests = 0;
    int starts = 0;
    int stops = 0;
    bool subscribed() const { return subscribed_; }

    void subscribe(SpeechEvents events) override;
    void unsubscribe() override;
    void requestPermission() override;
    void setLanguage(const std::string& tag) override;
    bool isRecording() const override { return recording_; }
    void startRecording() override;
    void stopRecording() override;

    // What the recogniser hears or learns, delivered at the next frame.
    void partial(const std::string& text);
    void final(const std::string& text);
    void endOfSpeech();
    void error(const std::string& message);
    void availability(bool available);
    void authorization(SpeechAuthorization status);

private:
    template <class F>
    void deliver(F fn);

    Scheduler& scheduler_;
    SpeechEvents events_;
    bool subscribed_ = false;
    bool recording_ = false;
    // Bumped by each (un)subscription: events on their way to an earlier subscriber are dropped.
    int generation_ = 0;
};

}  // namespace tolmo::test
