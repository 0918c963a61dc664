#pragma once
// The home screen through the App on fakes and a virtual clock, for the fuzz targets of the
// catalogue: its search controller at hand, a QR scanner the target shows texts to, and a
// platform whose answers the target gives.
//
// Building the home screen costs many times more than a flow on it, so a process keeps one
// (shared()) and settles it between inputs: the last flow's routines run out, what it opened is
// closed, the data folder holds only the instructions record again, and each input gets a new
// platform (its requests alone) that writes media into that folder.
#include <memory>
#include <string>
#include <vector>

#include "core/home/home_buttons.h"
#include "core/home/home_search.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/screens/home_screen.h"
#include "core/ui/panels.h"
#include "fakes/fake_app_launcher.h"
#include "fakes/fake_device_info.h"
#include "fakes/fake_image_decoder.h"
#include "fakes/fake_qr.h"
#include "fakes/fake_worker.h"
#include "sync_fuzz_rig.h"

namespace tolmo::fuzz {

inline constexpr const char* kHomeBase = "https://platform.test/api";
inline constexpr const char* kHomeToken = "eyJhbGciOiJIUzI1NiJ9.h0me.fuzz-t0k3n";

struct HomeBench {
    ManualClock clock;
    Scheduler scheduler{clock};
    WatchedFiles files;
    std::unique_ptr<test::FakeHttp> http = std::make_unique<test::FakeHttp>();
    test::FakeReachability reach;
    test::FakeAppLauncher launcher;
    test::FakeDeviceInfo device;
    test::FakeImageDecoder images;
    test::FakeQrScanner scanner;
    test::FakeWorker worker;  // long replies are parsed here, a tick or two later
    Ports ports;
    std::unique_ptr<App> app;
    HomeButtons* buttons = nullptr;

    HomeBench() {
        ports.files = &files;
        ports.http = http.get();
        ports.reachability = &reach;
        ports.launcher = &launcher;
        ports.device = &device;
        ports.images = &images;
        ports.qrScanner = &scanner;
        ports.worker = &worker;
        // The instructions panel stays closed.
        writeRecordFile(files, instructionPath(), Instruction{"NO"});
        app = std::make_unique<App>(ports, scheduler);
        Config& c = app->ensureConfig();
        c.language = "en-US";
        c.link = kHomeBase;
        c.jwt = kHomeToken;
        c.user_id = 7;
        c.user_name = "Ana";
        c.customer_name = "ACME";
        app->addScreen("Home", [this](App& a) {
            HomeScreen h = makeHomeScreen(a);
            buttons = h.buttons;
            return std::move(h.screen);
        });
        app->addScreen("Process", [](App& a) { return std::make_unique<Screen>("Process", a.scheduler()); });
    }

    static HomeBench& shared() {
        static HomeBench* bench = [] {
            auto* b = new HomeBench;
            b->app->start("Home");
            b->run(0.5);
            return b;
        }();
        return *bench;
    }

    HomeSearch& search() { return *buttons->homeSearch; }

    // Ready for the next input: a new platform answering `answer`, the network as given, and
    // the screen and the data folder as the last input found them before it began.
    void settle(bool online, test::FakeHttp::Handler answer) {
        files.beforeWrite = nullptr;
        files.beforeRemove = nullptr;
        http->setHandler([](const HttpRequest&) { return test::FakeHttp::refused(); });
        run(1.0);
        scanner.stop();
        buttons->closePanels();
        for (const char* name : {"panelModal", "panelSession", "panelQrCode", "panelDownload", "panelChangeScene"})
            setShown(node(name), false);
        setShown(node("panelHome"), true);
        run(0.5);
        for (const std::string& path : files.filePaths())
            if (path != instructionPath()) files.remove(path);
        // A request sent in a frame is answered in the next: a frame that sends none leaves
        // nothing waiting on this platform.
        for (int i = 0; i < 20; ++i) {
            const std::size_t sent = http->requests().size();
            run(0.25);
            if (http->requests().size() == sent) break;
        }
        if (WatchedFiles::tracing()) std::fprintf(stderr, "routines running: %zu\n", app->screen()->scope().running());
        // A new platform at the same address: the App's client keeps the port it was built with.
        std::destroy_at(http.get());
        std::construct_at(http.get());
        http->setHandler(std::move(answer));
        http->writeRepliesTo(&files);
        ports.http = http.get();
        reach.setOnline(online);
        buttons->verifyInternet();
    }
    // Long frames of a quarter second: waits and animations end in the frame at or after their
    // time, in order, and a reply arrives one frame after its request.
    void run(double seconds) {
        const int n = static_cast<int>(seconds * 4.0 + 0.5);
        for (int i = 0; i < n; ++i) {
            clock.advance(Seconds{0.25});
            app->frame();
        }
    }
    Node* node(const std::string& name) { return app->screen() ? app->screen()->find(name) : nullptr; }
    bool shown(const std::string& name) {
        Node* n = node(name);
        return n && n->visible();
    }

    // The requests to the platform's API, without the calling poll.
    std::vector<std::string> apiRequests() const {
        std::vector<std::string> out;
        for (const HttpRequest& r : http->requests())
            if (r.url.rfind(kHomeBase, 0) == 0 && r.url.find("/calling") == std::string::npos)
                out.push_back(r.url.substr(std::string(kHomeBase).size()));
        return out;
    }
};

}  // namespace tolmo::fuzz
