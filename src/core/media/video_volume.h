#pragma once
// The volume control of a video: a bar of whole steps from 0 to 100 with a mute button (to 0) and
// an unmute button (to 50), an icon for the level, the popup the volume keys show, and the control
// widening from 100 to 300 units while the pointer is over it. The bar's value is kept in the
// "VideoVolume" preference when saving.
#include <functional>

#include "core/platform/preferences.h"
#include "core/runtime/clock.h"
#include "core/ui/node.h"

namespace tolmo {

class VideoVolume {
public:
    static constexpr const char* kPreference = "VideoVolume";
    static constexpr int kFirstVolume = 50;
    static constexpr int kUnmuteVolume = 50;
    static constexpr double kNarrowWidth = 100;
    static constexpr double kWideWidth = 300;
    // The widening eases at this rate along an ease-out curve of this weight.
    static constexpr double kWidenRate = 70;
    static constexpr double kWidenCurve = 0.1;
    static constexpr double kPopupSeconds = 1.2;

    // `apply` hears each new value (0..100).
    VideoVolume(Node& control, Node& popup, std::function<void(int)> apply);

    // Initialisation: the stored value when saving and present, else 50 (stored when saving).
    void setUp(bool save, Preferences* preferences);
    // A change of the bar: stored when saving, becomes the current volume, reaches the sound.
    void setValue(int value);
    // A volume key: the current volume moved by `delta`, and the popup.
    void key(int delta, Seconds now);
    void update(Seconds now);
    // The pointer over the control, and its handle held: either keeps it wide.
    void pointerOver(bool over) { hovered_ = over; }
    void handleHeld(bool held) { held_ = held; }

    // The bar's icon: mute below 1, low below 40, medium below 80, high from 80.
    static const char* icon(int value);
    // The popup's icon: mute at 0, else as the bar's.
    static const char* popupIcon(int value);

    int currentVolume = kFirstVolume;
    Node* control;
    Node* bar;
    Node* btMute;
    Node* btUnmute;
    Node* popup;

private:
    std::function<void(int)> apply_;
    Preferences* preferences_ = nullptr;
    bool hovered_ = false;
    bool held_ = false;
    double popupUntil_ = 0;
    double lastFrame_ = -1;
};

}  // namespace tolmo
