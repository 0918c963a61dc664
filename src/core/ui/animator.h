#pragma once
// Plays a node's opening or closing animation of a fixed, short length and fires end events.
// The node's `active` flag is the truth; the clip is only what the shell shows meanwhile.
#include <functional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"

namespace tolmo {

class Node;

class Animator {
public:
    using EndHandler = std::function<void(const std::string& clip)>;

    // Default length of a clip whose length was not set.
    static constexpr double kDefaultLength = 0.3;

    void setClipLength(const std::string& clip, double seconds);
    double clipLength(const std::string& clip) const;

    // Starts `clip` at `now`; a clip already playing is replaced without its end event.
    void play(const std::string& clip, Seconds now);
    const std::string& clip() const { return clip_; }
    bool playing() const { return playing_; }
    // Fraction of the running clip done (1 when none runs).
    double progress(Seconds now) const;

    // Handlers for the end of any clip. Returns an id for removeEndHandler.
    int onEnd(EndHandler fn);
    void removeEndHandler(int id);

    // Called by the screen each frame; fires the end event when the clip's time is over.
    void advance(Seconds now);

    // The node whose clip this is: told when a clip starts, so the screen finds the playing clips
    // without visiting every node.
    void setOwner(Node* owner) { owner_ = owner; }

private:
    Node* owner_ = nullptr;
    struct Length {
        std::string clip;
        double seconds;
    };
    std::vector<Length> lengths_;
    std::vector<std::pair<int, EndHandler>> handlers_;
    int nextId_ = 1;
    std::string clip_;
    bool playing_ = false;
    double start_ = 0;
    double end_ = 0;
};

}  // namespace tolmo
