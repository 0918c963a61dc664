#pragma once
#include <functional>
#include <string>

namespace tolmo {

struct SpeechEvents {
    std::function<void(const std::string&)> partial;
    std::function<void(const std::string&)> final;
    std::function<void()> endOfSpeech;
    std::function<void(const std::string&)> error;
};

class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;
    virtual bool available() const = 0;
    virtual bool hasPermission() const = 0;
    virtual void requestPermission(std::function<void(bool)> done) = 0;
    virtual void setLanguage(const std::string& code) = 0;
    // Events arrive on the frame thread.
    virtual void startRecording(SpeechEvents events) = 0;
    virtual void stopRecording() = 0;
};

}  // namespace tolmo
