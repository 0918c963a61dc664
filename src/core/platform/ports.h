#pragma once
// Every platform service the module uses, handed to the App at start.
#include "core/platform/app_launcher.h"
#include "core/platform/archive_writer.h"
#include "core/platform/audio.h"
#include "core/platform/camera.h"
#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/free_space.h"
#include "core/platform/guids.h"
#include "core/platform/http.h"
#include "core/platform/image_decoder.h"
#include "core/platform/links.h"
#include "core/platform/preferences.h"
#include "core/platform/qr.h"
#include "core/platform/reachability.h"
#include "core/platform/settings.h"
#include "core/platform/speech_recognizer.h"
#include "core/platform/video_backend.h"
#include "core/platform/wall_clock.h"
#include "core/platform/worker.h"

namespace tolmo {

// Non-owning; whoever builds the App owns the adapters. Services a build lacks stay null.
struct Ports {
    Files* files = nullptr;
    FreeSpace* freeSpace = nullptr;  // null: free space unknown, nothing is held back
    Http* http = nullptr;
    Reachability* reachability = nullptr;
    Links* links = nullptr;
    AppLauncher* launcher = nullptr;
    DeviceInfo* device = nullptr;
    Preferences* preferences = nullptr;
    DiagnosticLog* log = nullptr;
    VideoBackend* video = nullptr;
    ImageDecoder* images = nullptr;
    Camera* camera = nullptr;
    ScreenCapture* screenCapture = nullptr;
    QrScanner* qrScanner = nullptr;
    QrEncoder* qrEncoder = nullptr;
    SpeechRecognizer* speech = nullptr;
    AudioDecoder* audioDecoder = nullptr;
    AudioBackend* audio = nullptr;
    WallClock* wallClock = nullptr;     // null: every timestamp reads 1970-01-01 00:00:00.000
    Guids* guids = nullptr;             // null: random GUIDs
    ArchiveWriter* archives = nullptr;  // null: no export for support
    Worker* worker = nullptr;           // null: long work (a large reply's parse) runs in the frame
    Settings settings;
};

}  // namespace tolmo
