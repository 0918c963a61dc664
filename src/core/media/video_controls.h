#pragma once
// The controls overlay of a video: a show-and-hide animation (appear, stay open, fade). Each
// restart shows it again; an overlay that is open stays open, its stay starting over. The core
// keeps the overlay's opacity in the node's value; the node is active unless hidden.
#include "core/runtime/clock.h"
#include "core/ui/node.h"

namespace tolmo {

class VideoControls {
public:
    static constexpr double kAppearSeconds = 0.25;
    static constexpr double kOpenSeconds = 3.0;
    static constexpr double kFadeSeconds = 0.5;

    explicit VideoControls(Node& overlay) : node_(overlay) {}

    void restart(Seconds now);
    // A held time bar freezes the animation: the overlay stays as it is until released.
    void freeze(bool frozen, Seconds now);
    void update(Seconds now);
    bool open() const { return phase_ == Phase::Open; }
    double opacity() const { return node_.value; }

private:
    enum class Phase { Hidden, Appearing, Open, Fading };
    Node& node_;
    Phase phase_ = Phase::Hidden;
    double since_ = 0;
    double from_ = 0;
    bool frozen_ = false;
};

}  // namespace tolmo
