/*
 * Plays a speech recogniser from scripted text: hear turns one text into a partial result, a final
 * result and an end of speech. Events go through the scheduler, so handlers run later and not
 * inside the call that caused them.
 */
#include "tools/drive/drive_recognizer.h"

#include "core/runtime/scheduler.h"

namespace tolmo {

// The generation is captured when posting and compared on delivery. An event posted at 3 is
// dropped after unsubscribe (4) and a new subscribe (5), where subscribed_ alone would let it
// reach the wrong subscriber.
template <class F>
void DriveRecognizer::deliver(F fn) {
    scheduler_.post([this, fn = std::move(fn), generation = generation_] {
        if (subscribed_ && generation == generation_) fn(events_);
    });
}

void DriveRecognizer::subscribe(SpeechEvents events) {
    events_ = std::move(events);
    subscribed_ = true;
    ++generation_;
}

void DriveRecognizer::unsubscribe() {
    events_ = {};
    subscribed_ = false;
    recording_ = false;
    ++generation_;
}

void DriveRecognizer::requestPermission() {
    deliver([](SpeechEvents& e) {
        if (e.authorization) e.authorization(SpeechAuthorization::Authorized);
    });
}

void DriveRecognizer::setLanguage(const std::string&) {
    deliver([](SpeechEvents& e) {
        if (e.availability) e.availability(true);
    });
}

// Drops the last word: "check the valve" gives "check the". A single word is returned whole.
std::string DriveRecognizer::partialOf(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    if (end == std::string::npos) return text;
    const auto space = text.find_last_of(' ', end);
    if (space == std::string::npos) return text;
    const auto keep = text.find_last_not_of(' ', space);
    return keep == std::string::npos ? text : text.substr(0, keep + 1);
}

bool DriveRecognizer::hear(const std::string& text) {
    if (!recording_) return false;
    // Each event, once delivered, sends the next: they arrive on three frames in a row.
    deliver([this, text](SpeechEvents& e) {
        if (e.partial) e.partial(partialOf(text));
        deliver([this, text](SpeechEvents& e2) {
            if (e2.final) e2.final(text);
            deliver([this](SpeechEvents& e3) {
                // Cleared before the handler runs, so a recording started from inside it is not
                // undone.
                recording_ = false;
                if (e3.endOfSpeech) e3.endOfSpeech();
            });
        });
    });
    return true;
}

}  // namespace tolmo
