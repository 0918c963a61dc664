#pragma once
// How the home screen shows its panels: a panel is shown (active, its opening clip played), its
// closing clip is started, or it is hidden at once.
#include "core/ui/node.h"
#include "core/ui/screen.h"

namespace tolmo {

inline constexpr const char* kOpenClip = "Open";
inline constexpr const char* kCloseClip = "Close";

inline void showPanel(Screen& screen, Node* panel) {
    if (!panel) return;
    panel->active = true;
    screen.play(*panel, kOpenClip);
}

inline void startClosing(Screen& screen, Node* panel) {
    if (panel) screen.play(*panel, kCloseClip);
}

inline void setShown(Node* node, bool shown) {
    if (node) node->active = shown;
}

}  // namespace tolmo
