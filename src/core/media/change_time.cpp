/*
 * Turns a run of quick taps into seeks on the video manager and drives the indicator's appearance
 * and fade. tap counts and seeks at once; update, polled with the same clock, closes the run and
 * calls seekSettled so that the manager's time bar may follow the video again.
 */
#include "core/media/change_time.h"

#include <algorithm>
#include <string>

#include "core/media/video_manager.h"
#include "core/ui/widget.h"

namespace tolmo {

ChangeTime::ChangeTime(Node& area, const char* indicator, const char* arrow, int direction, VideoManager& manager)
    : area(&area),
      indicator(&part(area, indicator)),
      arrow(&part(area, arrow)),
      manager_(manager),
      direction_(direction) {}

void ChangeTime::tap(Seconds now) {
    windowEnd_ = now.count() + kWindowSeconds;
    ++taps_;
    if (taps_ == 2) {
        indicator->active = true;
        indicator->animator.play("appear", now);
        // Cancels a fade left over from the run before, which would otherwise hide the indicator
        // in the middle of this one.
        fadeEnd_ = -1;
    }
    if (taps_ < 2) return;
    const int step = manager_.settings().timeStepOffset;
    manager_.seekBy(direction_ * step, direction_ < 0);
    // The first tap only opens the run and does not seek, so it is left out: with a step of 10,
    // the third tap shows "20 seconds".
    indicator->text = std::to_string(step * (taps_ - 1)) + " seconds";
    arrow->animator.play("arrow", now);
}

void ChangeTime::keyPress(Seconds now) {
    if (taps_ == 0) taps_ = 1;
    tap(now);
}

void ChangeTime::update(Seconds now) {
    if (taps_ > 0 && now.count() >= windowEnd_) {
        const bool seeked = taps_ >= 2;
        taps_ = 0;
        if (seeked) {
            indicator->animator.play("fade", now);
            fadeEnd_ = now.count() + kFadeSeconds;
            manager_.seekSettled();
        }
    }
    if (fadeEnd_ >= 0 && now.count() >= fadeEnd_) {
        indicator->active = false;
        fadeEnd_ = -1;
    }
}

}  // namespace tolmo
