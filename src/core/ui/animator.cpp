/*
 * Turns a clip name and a start time into a time window, and reports the end from the first frame
 * at or past it. play sets the window from the stored length, progress reads it, and advance
 * closes it and calls the handlers.
 */
#include "core/ui/animator.h"

#include "core/ui/node.h"

#include <algorithm>

namespace tolmo {

void Animator::setClipLength(const std::string& clip, double seconds) {
    for (auto& l : lengths_) {
        if (l.clip == clip) {
            l.seconds = seconds;
            return;
        }
    }
    lengths_.push_back({clip, seconds});
}

double Animator::clipLength(const std::string& clip) const {
    for (const auto& l : lengths_)
        if (l.clip == clip) return l.seconds;
    return kDefaultLength;
}

void Animator::play(const std::string& clip, Seconds now) {
    clip_ = clip;
    playing_ = true;
    start_ = now.count();
    end_ = start_ + clipLength(clip);
    if (owner_) owner_->markAnimating();
}

double Animator::progress(Seconds now) const {
    // A length of zero or less counts as done, which also keeps the division below from dividing
    // by zero.
    if (!playing_ || end_ <= start_) return 1.0;
    return std::clamp((now.count() - start_) / (end_ - start_), 0.0, 1.0);
}

int Animator::onEnd(EndHandler fn) {
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(fn));
    return id;
}

void Animator::removeEndHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void Animator::advance(Seconds now) {
    if (!playing_ || now.count() < end_) return;
    // Cleared before the handlers run, so that a clip one of them starts stays playing.
    playing_ = false;
    const std::string ended = clip_;
    // Copy: a handler may add or remove handlers, or start another clip.
    auto handlers = handlers_;
    for (auto& [id, fn] : handlers) fn(ended);
}

}  // namespace tolmo
