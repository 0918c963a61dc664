#pragma once
// Speech to text from the device's microphone. A device without a recogniser has no port (null
// in Ports). Every event arrives on the frame thread, through the scheduler's inbox, and only to
// the current subscriber.
#include <functional>
#include <string>

namespace tolmo {

enum class SpeechAuthorization { Authorized, Denied, NotDetermined, Restricted };

struct SpeechEvents {
    std::function<void(SpeechAuthorization)> authorization;
    std::function<void(bool)> availability;
    std::function<void(const std::string&)> error;       // while recording
    std::function<void(const std::string&)> startError;  // when recording could not start
    std::function<void(const std::string&)> partial;
    std::function<void(const std::string&)> final;
    std::function<void()> endOfSpeech;
};

class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;

    // Replaces any earlier subscriber. After unsubscribe nothing more is delivered, not even
    // events already on their way.
    virtual void subscribe(SpeechEvents events) = 0;
    virtual void unsubscribe() = 0;

    // The answer comes as an authorization event.
    virtual void requestPermission() = 0;
    // A language tag ("en-US"); an availability event follows, false when that language cannot
    // be recognised here.
    virtual void setLanguage(const std::string& tag) = 0;

    virtual bool isRecording() const = 0;
    // Partial results while the user speaks, then the final result and the end of speech. A
    // recording that cannot start reports a start error and is not recording.
    virtual void startRecording() = 0;
    // Ends the recording; what was heard so far may still arrive as a final result.
    virtual void stopRecording() = 0;
};

}  // namespace tolmo
