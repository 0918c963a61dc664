#pragma once
// Start-up helpers of tolmo-process that need no running application.
#include <QString>

namespace tolmo::app {

// Before the QGuiApplication: with no display and no platform chosen, renders offscreen (and
// says so); picks the GStreamer media back end unless one was chosen.
void chooseDisplayPlatform();

// The intro clip: installed next to the binary (<bin>/../share/tolmo-process/intro.webm), else the
// source tree's assets. Empty when neither exists.
QString findIntroClip();

}  // namespace tolmo::app
