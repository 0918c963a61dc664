/*
 * Carries a change of level from set-up, the bar or a volume key through setValue, which brings
 * the bar, the preference, the current volume, the sound and the mute buttons into line. setUp has
 * to come first if changes are to be stored, as it sets the preferences pointer. update then runs
 * on the same clock as key: it hides the popup key raised and eases the control's width.
 */
#include "core/media/video_volume.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ui/widget.h"

namespace tolmo {

VideoVolume::VideoVolume(Node& control, Node& popup, std::function<void(int)> apply)
    : control(&control),
      bar(&part(control, "volumeBar")),
      btMute(&part(control, "btMute")),
      btUnmute(&part(control, "btUnmute")),
      popup(&popup),
      apply_(std::move(apply)) {}

void VideoVolume::setUp(bool save, Preferences* preferences) {
    preferences_ = save ? preferences : nullptr;
    int value = kFirstVolume;
    if (preferences_) {
        if (preferences_->hasKey(kPreference))
            value = preferences_->getInt(kPreference, kFirstVolume);
        else
            preferences_->setInt(kPreference, kFirstVolume);
    }
    setValue(value);
}

void VideoVolume::setValue(int value) {
    value = std::clamp(value, 0, 100);
    bar->value = value;
    if (preferences_) preferences_->setInt(kPreference, value);
    currentVolume = value;
    if (apply_) apply_(value);
    btMute->media = icon(value);
    btMute->active = value >= 1;
    btUnmute->active = value < 1;
}

void VideoVolume::key(int delta, Seconds now) {
    setValue(std::clamp(currentVolume + delta, 0, 100));
    popup->text = std::to_string(currentVolume) + "%";
    popup->media = popupIcon(currentVolume);
    popup->active = true;
    popup->animator.play("show", now);
    popupUntil_ = now.count() + kPopupSeconds;
}

void VideoVolume::update(Seconds now) {
    if (popup->active && now.count() >= popupUntil_) popup->active = false;
    const double dt = lastFrame_ < 0 ? 0 : now.count() - lastFrame_;
    lastFrame_ = now.count();
    const double target = hovered_ || held_ ? kWideWidth : kNarrowWidth;
    // The share of the gap closed follows the time passed, not the number of frames: 0.1 s gives 1
    // - e^-0.7, about half. The first call has a dt of 0 and closes nothing.
    const double k = 1 - std::exp(-kWidenRate * kWidenCurve * dt);
    control->width += (target - control->width) * k;
    // The easing alone would only come ever nearer to the target.
    if (std::abs(target - control->width) < 0.5) control->width = target;
}

const char* VideoVolume::icon(int value) {
    if (value < 1) return "volumeMute";
    if (value < 40) return "volumeLow";
    if (value < 80) return "volumeMedium";
    return "volumeHigh";
}

const char* VideoVolume::popupIcon(int value) {
    return value == 0 ? "volumeMute" : icon(value);
}

}  // namespace tolmo
