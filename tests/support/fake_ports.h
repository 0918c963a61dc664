#pragma once
// One of each port fake and the Ports that point at them, so a rig wires nothing by hand.
#include "core/platform/ports.h"
#include "fakes/fake_app_launcher.h"
#include "fakes/fake_archive_writer.h"
#include "fakes/fake_device_info.h"
#include "fakes/fake_diagnostic_log.h"
#include "fakes/fake_files.h"
#include "fakes/fake_free_space.h"
#include "fakes/fake_guids.h"
#include "fakes/fake_http.h"
#include "fakes/fake_image_decoder.h"
#include "fakes/fake_links.h"
#include "fakes/fake_preferences.h"
#include "fakes/fake_reachability.h"
#include "fakes/fake_video_backend.h"
#include "fakes/fake_wall_clock.h"
#include "fakes/fake_worker.h"

namespace tolmo::test {

// `ports` starts with the fakes whose presence changes nothing a test did not ask for: files,
// http, reach, links, launcher, device, log, wall (standing at 1970 as an empty port reads) and
// guids. The ports where a fake behaves otherwise than an empty one (preferences, free space,
// images, video, worker, archives) stay empty until a test plugs the rig's fake, or its own, with
// use().
struct FakePorts {
    FakeFiles files;
    FakeHttp http;
    FakeReachability reach;
    FakeLinks links;
    FakeAppLauncher launcher;
    FakeDeviceInfo device;
    FakeDiagnosticLog log;
    FakeWallClock wall;
    FakeGuids guids;
    FakePreferences preferences;
    FakeFreeSpace freeSpace;
    FakeImageDecoder images;
    FakeVideoBackend video;
    FakeWorker worker;
    FakeArchiveWriter archives;
    Ports ports;

    FakePorts() {
        ports.files = &files;
        ports.http = &http;
        ports.reachability = &reach;
        ports.links = &links;
        ports.launcher = &launcher;
        ports.device = &device;
        ports.log = &log;
        ports.wallClock = &wall;
        ports.guids = &guids;
    }
    FakePorts(const FakePorts&) = delete;
    FakePorts& operator=(const FakePorts&) = delete;

    // Puts `fake` in a port: the rig's own where it starts empty, or another (a faulty one).
    template <class Port, class Fake>
    FakePorts& use(Port* Ports::*port, Fake& fake) {
        ports.*port = &fake;
        return *this;
    }
    // Empties a port, for a test of what the module does without it.
    template <class Port>
    FakePorts& without(Port* Ports::*port) {
        ports.*port = nullptr;
        return *this;
    }
};

}  // namespace tolmo::test
