#pragma once
// What an audio player widget is handed when the engine makes it. Null services leave the widget
// showing that its audio cannot be played.
#include "core/platform/audio.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/preferences.h"
#include "core/runtime/language.h"

namespace tolmo {

struct MediaServices {
    AudioBackend* audio = nullptr;
    AudioDecoder* decoder = nullptr;
    Preferences* preferences = nullptr;
    DiagnosticLog* log = nullptr;
    Language language = Language::English;
};

}  // namespace tolmo
