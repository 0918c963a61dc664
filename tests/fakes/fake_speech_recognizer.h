#pragma once
// A recogniser the test speaks through.
#include <functional>
#include <string>

#include "core/platform/speech_recognizer.h"

namespace tolmo::test {

class FakeSpeechRecognizer : public SpeechRecognizer {
public:
    bool present = true;
    bool permission = true;
    bool grantOnRequest = true;
    std::string language;
    bool recording = false;

    bool available() const override { return present; }
    bool hasPermission() const override { return permission; }
    void requestPermission(std::function<void(bool)> done) override {
        permission = grantOnRequest;
        done(permission);
    }
    void setLanguage(const std::string& code) override { language = code; }
    void startRecording(SpeechEvents events) override {
        events_ = std::move(events);
        recording = true;
    }
    void stopRecording() override { recording = false; }

    void partial(const std::string& t) { if (events_.partial) events_.partial(t); }
    void final(const std::string& t) { if (events_.final) events_.final(t); }
    void endOfSpeech() { if (events_.endOfSpeech) events_.endOfSpeech(); }
    void error(const std::string& t) { if (events_.error) events_.error(t); }

private:
    SpeechEvents events_;
};

}  // namespace tolmo::test
