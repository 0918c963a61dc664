#pragma once
// The video player's settings, with their defaults.
#include <array>
#include <optional>
#include <string>

namespace tolmo {

struct AdvancedVideoManager {
    std::optional<std::string> templateUrl;  // the path of the local video file
    bool isLocalVideo = true;                // a clip built into the application; the engine's videos use false
    bool isLoop = false;
    bool needToClickToShowInterface = false;
    bool neverHideInterfaceWhileHover = false;
    bool saveVolumeInPreferences = true;
    bool savePlaybackSpeedInPreferences = true;
    int masterVolume = 100;    // percent
    int volumeStepOffset = 5;  // percent points per volume key
    int timeStepOffset = 10;   // seconds per seek step
    std::array<float, 4> allowedPlaybackSpeeds{1.0f, 1.5f, 2.0f, 0.5f};
};

}  // namespace tolmo
