#pragma once
// The playback-speed button of a video (ChangeSpeed): each press moves to the next allowed speed,
// wrapping; the index is kept in the "VideoPlaybackSpeed" preference when saving. The button reads
// "x" and the speed in its shortest decimal form.
#include <array>
#include <string>

#include "core/platform/preferences.h"
#include "core/ui/node.h"

namespace tolmo {

class ChangeSpeed {
public:
    static constexpr const char* kPreference = "VideoPlaybackSpeed";

    explicit ChangeSpeed(Node& button) : button(&button) {}

    // Initialisation: the stored index when saving and present, else 0 (stored when saving).
    void setUp(bool save, const std::array<float, 4>& speeds, Preferences* preferences);
    // A press: the next speed.
    void press();
    float speed() const { return speeds_[static_cast<std::size_t>(index)]; }
    static std::string label(float speed);

    Node* button;
    int index = 0;

private:
    void apply();
    bool save_ = true;
    std::array<float, 4> speeds_{1.0f, 1.5f, 2.0f, 0.5f};
    Preferences* preferences_ = nullptr;
};

}  // namespace tolmo
