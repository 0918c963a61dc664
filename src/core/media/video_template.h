#pragma once
// The "videoContent" template: the widget's title and type, the small frame of the player with its
// video area (frames, double-tap seek areas with their indicators, the controls overlay, the
// volume popup) and the line shown when the video cannot be played; and the "videoFullScreen"
// frame the video area moves into in full screen. Sizes are canvas units.
#include <memory>

#include "core/ui/node.h"

namespace tolmo {

inline constexpr double kVideoFrameWidth = 1240;
inline constexpr double kVideoFrameHeight = 697.5;
inline constexpr double kVideoAreaWidth = 1280;  // the area's own size is the target aspect
inline constexpr double kVideoAreaHeight = 720;
inline constexpr double kVideoFullScreenWidth = 2560;  // the canvas turned to landscape
inline constexpr double kVideoFullScreenHeight = 1440;

std::unique_ptr<Node> videoContentTemplate();
std::unique_ptr<Node> videoFullScreenTemplate();

}  // namespace tolmo
