/*
 * Drives the overlay's opacity through its phases, with since_ marking when the current one began.
 * restart brings the overlay up or renews its stay, and update, run each frame, makes the timed
 * steps and derives whether the node is active.
 */
#include "core/media/video_controls.h"

#include <algorithm>

namespace tolmo {

void VideoControls::restart(Seconds now) {
    if (phase_ == Phase::Open) {
        since_ = now.count();
    } else if (phase_ != Phase::Appearing) {
        // Starts from the present opacity so that a fade caught halfway does not jump: at 0.6 it
        // climbs from 0.6 to 1 over 0.25 s.
        from_ = node_.value;
        phase_ = Phase::Appearing;
        since_ = now.count();
    }
    update(now);
}

void VideoControls::freeze(bool frozen, Seconds now) {
    frozen_ = frozen;
    if (!frozen && phase_ == Phase::Open) since_ = now.count();
}

void VideoControls::update(Seconds now) {
    const double t = now.count() - since_;
    // An overlay still appearing finishes even while frozen, and is then held open.
    if (frozen_ && phase_ != Phase::Appearing) {
        // Held as it is; the stay starts over once released.
    } else if (phase_ == Phase::Appearing) {
        const double p = std::clamp(t / kAppearSeconds, 0.0, 1.0);
        node_.value = from_ + (1 - from_) * p;
        if (p >= 1) {
            phase_ = Phase::Open;
            since_ = now.count();
        }
    } else if (phase_ == Phase::Open) {
        node_.value = 1;
        if (t >= kOpenSeconds) {
            phase_ = Phase::Fading;
            since_ = now.count();
        }
    } else if (phase_ == Phase::Fading) {
        const double p = std::clamp(t / kFadeSeconds, 0.0, 1.0);
        node_.value = 1 - p;
        if (p >= 1) phase_ = Phase::Hidden;
    }
    node_.active = phase_ != Phase::Hidden;
}

}  // namespace tolmo
