#pragma once
// One double-tap seek area of a video (ChangeTime), forward or backward. Each tap restarts a
// 0.5-second window; from the second tap on, each tap moves the time bar by the seek step and the
// indicator shows the amount gathered ("20 seconds"). When the window runs out the count starts
// over and the indicator fades. A seek key counts as a double tap at once.
#include "core/runtime/clock.h"
#include "core/ui/node.h"

namespace tolmo {

class VideoManager;

class ChangeTime {
public:
    static constexpr double kWindowSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.3;

    // direction: +1 forward, -1 backward.
    ChangeTime(Node& area, const char* indicator, const char* arrow, int direction, VideoManager& manager);

    void tap(Seconds now);
    void keyPress(Seconds now);
    void update(Seconds now);
    int taps() const { return taps_; }

    Node* area;
    Node* indicator;
    Node* arrow;

private:
    VideoManager& manager_;
    int direction_;
    int taps_ = 0;
    double windowEnd_ = 0;
    double fadeEnd_ = -1;
};

}  // namespace tolmo
