/*
 * Formats times and picks the volume icon for the players; show and shown both work on the four
 * icon nodes that volumeIconsOf binds.
 */
#include "core/media/player_parts.h"

#include "core/ui/widget.h"

namespace tolmo {

std::string timeLabel(int wholeSeconds) {
    if (wholeSeconds < 0) wholeSeconds = 0;
    const int minutes = wholeSeconds / 60;
    const int seconds = wholeSeconds % 60;
    // Only the padding is fixed, not the width: 65 gives "01:05" and 6000 gives "100:00".
    std::string out = minutes < 10 ? "0" : "";
    out += std::to_string(minutes);
    out += seconds < 10 ? ":0" : ":";
    out += std::to_string(seconds);
    return out;
}

int volumeIconIndex(double volume) {
    // Values outside 0..1 fall to the nearest end: below 0 gives icon 0, above 1 gives icon 3.
    if (volume <= 0) return 0;
    if (volume <= 0.5) return 1;
    if (volume < 1) return 2;
    return 3;
}

void VolumeIcons::show(double volume) const {
    const int on = volumeIconIndex(volume);
    for (int i = 0; i < 4; ++i)
        if (icons[i]) icons[i]->active = i == on;
}

// The first active icon wins; -1 means that none is active or bound.
int VolumeIcons::shown() const {
    for (int i = 0; i < 4; ++i)
        if (icons[i] && icons[i]->active) return i;
    return -1;
}

VolumeIcons volumeIconsOf(Node& parent) {
    VolumeIcons v;
    for (int i = 0; i < 4; ++i) v.icons[i] = &part(parent, "volumeIcon" + std::to_string(i));
    return v;
}

}  // namespace tolmo
