#pragma once
// Small pieces the media players share: the engine flags that hold them paused, time labels and
// the four volume icons.
#include <array>
#include <string>

#include "core/ui/node.h"

namespace tolmo {

// The engine's flags a player reads every frame: the process menu is open (menuActivate), a step
// change is pending (changeScroll). Play clears changeScroll.
struct PauseFlags {
    bool& menuActivate;
    bool& changeScroll;
    bool holdPaused() const { return menuActivate || changeScroll; }
};

// Whole seconds as minutes and seconds, each of at least two digits: 187 gives "03:07".
std::string timeLabel(int wholeSeconds);

// The volume icon for a volume of 0..1: 0 at 0, 1 above 0 up to 0.5, 2 above 0.5 below 1, 3 at 1.
int volumeIconIndex(double volume);

// The four icons of a volume bar; the one for the volume is active, the others not.
struct VolumeIcons {
    std::array<Node*, 4> icons{};
    void show(double volume) const;
    int shown() const;
};

// Binds the icons "volumeIcon0".."volumeIcon3" of a player.
VolumeIcons volumeIconsOf(Node& parent);

}  // namespace tolmo
