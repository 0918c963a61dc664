// tolmo-drive: a headless driver of the module with the real adapters. Reads one command per line
// on standard input; see drive_commands.h.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "adapters/desktop_adapters.h"
#include "adapters/link_inbox.h"
#include "adapters/zxing_qr.h"
#include "core/engine/dynamic_content.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "core/screens/app.h"
#include "core/screens/screens.h"
#include "core/ui/screen.h"
#include "tools/drive/drive_camera.h"
#include "tools/drive/drive_commands.h"
#include "tools/drive/drive_recognizer.h"

// Builds the clock, scheduler, adapters and app in that order, since each needs the ones before
// it, then runs commands until the input ends or one asks to quit. The exit code is 0 on success,
// 1 after a failed command and 2 when the adapters cannot be made.
int main(int argc, char** argv) {
    CLI::App cli{"Headless driver of TOLMO process: one command per line on standard input"};
    tolmo::DesktopOptions options;
    bool virtualClock = false;
    bool keepGoing = false;
    cli.add_option("link", options.launchLink, "launch link");
    cli.add_option("--data-dir", options.dataDir, "persistent-data folder");
    cli.add_option("--settings", options.settingsPath, "settings file (JSON)");
    cli.add_option("--reachability", options.reachability, "auto, online or offline")
        ->check(CLI::IsMember({"auto", "online", "offline"}));
    cli.add_flag("--virtual-clock", virtualClock, "advance time by one frame per frame, without sleeping");
    cli.add_flag("--keep-going", keepGoing, "go on after a failed command");
    CLI11_PARSE(cli, argc, argv);

    tolmo::SteadyClock steady;
    tolmo::ManualClock manual;
    // The cast gives both branches the common base type, so the reference binds to the chosen
    // clock itself. The manual clock moves only when the frame callback advances it.
    tolmo::Clock& clock = virtualClock ? static_cast<tolmo::Clock&>(manual) : steady;
    tolmo::Scheduler scheduler(clock);
    auto adapters = tolmo::DesktopAdapters::create(options, scheduler);
    if (!adapters.ok()) {
        std::cerr << "tolmo-drive: " << adapters.error() << "\n";
        return 2;
    }
    // The camera, recogniser and scanner are locals that the ports point to, so they are declared
    // before the app in order to outlive it, and are put in place before it is built.
    tolmo::DriveCamera camera;
    (*adapters)->ports().camera = &camera;
    tolmo::DriveRecognizer speech(scheduler);
    (*adapters)->ports().speech = &speech;
    tolmo::ImageFileQrScanner qr;
    (*adapters)->ports().qrScanner = &qr;
    tolmo::App app((*adapters)->ports(), scheduler);
    tolmo::addModuleScreens(app);
    app.start("Intro");

    // The frame callback is left empty here because it reads the context's own frame length; it
    // must be set before the first command runs.
    tolmo::DriveContext ctx{app, [&](const std::string& link) { (*adapters)->links().deliver(link); }, {}};
    ctx.giveEvidence = [&camera](const std::string& file) { camera.giveFile(file); };
    ctx.scanQr = [&qr](const std::string& file) {
        tolmo::Status read = qr.scanFile(file);
        return read.ok() ? std::string() : read.error();
    };
    ctx.dictate = [&speech](const std::string& text) { return speech.hear(text); };
    // On the virtual clock a frame takes no real time, while a captured file is copied by a thread
    // in real time: the frame waits for the copy (up to a bound), as a person would wait for it.
    const auto storingEvidence = [&app] {
        // Looked up on each call, since the frame just run may have changed the screen.
        tolmo::Screen* s = app.screen();
        tolmo::DynamicContent* engine = s ? s->controller<tolmo::DynamicContent>() : nullptr;
        return engine && engine->storingEvidence();
    };
    ctx.frame = [&] {
        if (virtualClock) {
            manual.advance(tolmo::Seconds{ctx.frameSeconds});
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(ctx.frameSeconds));
        }
        app.frame();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (virtualClock && storingEvidence() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Lets the scheduler take in the finished copy without running another app frame or
            // moving the virtual time.
            scheduler.tick();
        }
    };

    int failures = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        auto outcome = tolmo::runDriveCommand(ctx, line, std::cout);
        if (!outcome.ok) {
            std::cerr << "tolmo-drive: " << outcome.message << "\n";
            ++failures;
            // Without the flag the first failure ends the run; with it, failures are counted and
            // the exit code is still 1 at the end.
            if (!keepGoing) return 1;
        }
        if (outcome.quit) break;
    }
    return failures ? 1 : 0;
}
