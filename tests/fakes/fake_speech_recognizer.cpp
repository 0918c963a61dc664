/*
 * Turns test calls into speech events that reach the subscriber through the scheduler, not inside
 * the call. They all pass through deliver, and a callback left empty is skipped.
 */
#include "fakes/fake_speech_recognizer.h"

namespace tolmo::test {

// Tags the event with the current generation, which subscribe and unsubscribe raise. One posted at
// generation 1 is dropped if the number is 2 when the task runs, so a new subscriber gets no old
// events. The task captures this, so the fake must still exist then.
template <class F>
void FakeSpeechRecognizer::deliver(F fn) {
    scheduler_.post([this, fn = std::move(fn), generation = generation_] {
        if (subscribed_ && generation == generation_) fn(events_);
    });
}

void FakeSpeechRecognizer::subscribe(SpeechEvents events) {
    events_ = std::move(events);
    subscribed_ = true;
    ++generation_;
}

void FakeSpeechRecognizer::unsubscribe() {
    events_ = {};
    subscribed_ = false;
    ++generation_;
}

void FakeSpeechRecognizer::requestPermission() {
    ++permissionRequests;
    authorization(answer);
}

void FakeSpeechRecognizer::setLanguage(const std::string& tag) {
    language = tag;
    availability(models.count(tag) != 0);
}

void FakeSpeechRecognizer::startRecording() {
    ++starts;
    // A set startFailure leaves recording_ unchanged and reports through startError.
    if (!startFailure.empty()) {
        deliver([m = startFailure](SpeechEvents& e) {
            if (e.startError) e.startError(m);
        });
        return;
    }
    recording_ = true;
}

// Posts no event; a test that wants a final text or an end of speech sends it itself.
void FakeSpeechRecognizer::stopRecording() {
    ++stops;
    recording_ = false;
}

void FakeSpeechRecognizer::partial(const std::string& text) {
    deliver([text](SpeechEvents& e) {
        if (e.partial) e.partial(text);
    });
}

void FakeSpeechRecognizer::final(const std::string& text) {
    deliver([text](SpeechEvents& e) {
        if (e.final) e.final(text);
    });
}

void FakeSpeechRecognizer::endOfSpeech() {
    deliver([this](SpeechEvents& e) {
        // Changes only when the event arrives; a dropped event leaves recording_ as it was.
        recording_ = false;
        if (e.endOfSpeech) e.endOfSpeech();
    });
}

void FakeSpeechRecognizer::error(const std::string& message) {
    deliver([this, message](SpeechEvents& e) {
        recording_ = false;
        if (e.error) e.error(message);
    });
}

void FakeSpeechRecognizer::availability(bool available) {
    deliver([available](SpeechEvents& e) {
        if (e.availability) e.availability(available);
    });
}

void FakeSpeechRecognizer::authorization(SpeechAuthorization status) {
    deliver([status](SpeechEvents& e) {
        if (e.authorization) e.authorization(status);
    });
}

}  // namespace tolmo::test
