#pragma once
// What a video widget is handed when the engine makes it. Without a video back end the widget
// shows that its video cannot be played; without preferences nothing is kept between runs.
#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/preferences.h"
#include "core/platform/video_backend.h"
#include "core/runtime/language.h"

namespace tolmo {

struct VideoServices {
    VideoBackend* video = nullptr;
    Preferences* preferences = nullptr;
    DeviceInfo* device = nullptr;
    DiagnosticLog* log = nullptr;
    Language language = Language::English;
};

}  // namespace tolmo
