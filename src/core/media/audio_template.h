#pragma once
// The "audioContent" template: the widget's title and file, the content-audio player and the
// question-audio player (the engine starts one of them), and the line shown when the audio cannot
// be played. The root carries the tag "Audio".
#include <memory>

#include "core/ui/node.h"

namespace tolmo {

std::unique_ptr<Node> audioContentTemplate();

}  // namespace tolmo
