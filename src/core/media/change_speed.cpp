/*
 * Steps a button through four speeds: setUp chooses the starting index, press advances it, and
 * both finish in apply, which writes the button's text from that index.
 */
#include "core/media/change_speed.h"

#include <charconv>

namespace tolmo {

void ChangeSpeed::setUp(bool save, const std::array<float, 4>& speeds, Preferences* preferences) {
    save_ = save;
    speeds_ = speeds;
    // Null when not saving, so press tests just this pointer before it stores.
    preferences_ = save ? preferences : nullptr;
    index = 0;
    if (preferences_) {
        if (preferences_->hasKey(kPreference))
            index = preferences_->getInt(kPreference, 0);
        else
            preferences_->setInt(kPreference, 0);
    }
    // A stored index that no longer names a speed starts over at the first.
    if (index < 0 || index >= static_cast<int>(speeds_.size())) index = 0;
    apply();
}

void ChangeSpeed::press() {
    index = (index + 1) % static_cast<int>(speeds_.size());
    if (preferences_) preferences_->setInt(kPreference, index);
    apply();
}

// 1.5f gives "x1.5" and 1.0f gives "x1".
std::string ChangeSpeed::label(float speed) {
    char digits[32];
    auto r = std::to_chars(digits, digits + sizeof digits, speed);
    return "x" + std::string(digits, r.ptr);
}

void ChangeSpeed::apply() {
    button->text = label(speed());
}

}  // namespace tolmo
