// tolmo-process: the Qt Quick application. Wires the adapters, the App, the scene bridge and the
// QML together; everything else lives in the libraries.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <utility>

#include "adapters/desktop_adapters.h"
#include "adapters/link_inbox.h"
#include "adapters/pocketsphinx_recognizer.h"
#include "adapters/threaded_audio_decoder.h"
#include "app/app_device_info.h"
#include "app/command_line.h"
#include "app/demo_road.h"
#include "app/frame_driver.h"
#include "app/item_geometry.h"
#include "app/launch_arguments.h"
#include "app/no_network_access.h"
#include "app/qt_audio_output.h"
#include "app/qt_camera_service.h"
#include "app/qt_image_decoder.h"
#include "app/qt_microphone.h"
#include "app/qt_qr_scanner.h"
#include "app/qt_screen_capture.h"
#include "app/qt_video_backend.h"
#include "app/scene_bridge.h"
#include "app/screen_saver_inhibitor.h"
#include "app/screenshot_recorder.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "core/screens/app.h"
#include "core/screens/screens.h"
#include "core/session/saved_process.h"

// A statically linked QML module needs this reference, or the linker may drop its plugin and the
// engine would not find its types.
Q_IMPORT_QML_PLUGIN(TolmoPlugin)

int main(int argc, char** argv) {
    using namespace tolmo;
    // Before anything reads argv: the link's session token is not left for others to read.
    const app::LaunchArguments launchArguments(argc, argv);
    // Comes before the QGuiApplication, whose constructor loads the platform plugin; a choice made
    // later would have no effect.
    app::chooseDisplayPlatform();
    QGuiApplication qt(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tolmo-process"));
    QGuiApplication::setOrganizationName(QStringLiteral("TOLMO"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TOLMO_VERSION_TEXT));

    // Qt's list was built from the masked argv, so the real link is put back before the options
    // are parsed.
    auto options = app::parseCommandLine(launchArguments.restored(QGuiApplication::arguments()));
    if (!options.ok()) {
        std::fprintf(stderr, "tolmo-process: %s (see --help)\n", options.error().c_str());
        return 2;
    }

    // A running instance takes the link; this launch ends there.
    const QString instanceName = app::SingleInstance::serverName(QString::fromStdString(options->desktop.dataDir));
    // Tried before the adapters, ports and window exist, so a launch that only passes on its link
    // ends early, with code 0.
    if (app::SingleInstance::handOver(instanceName, QString::fromStdString(options->desktop.launchLink))) return 0;
    app::SingleInstance instance;
    // Not fatal: the application runs on without receiving later links.
    if (!instance.listen(instanceName))
        std::fprintf(stderr, "tolmo-process: links from later launches will not arrive (%s)\n",
                     qPrintable(instanceName));

    SteadyClock clock;
    Scheduler scheduler(clock);
    // Set before the adapters are created, because they get these options at that point.
    options->desktop.quit = [] { QCoreApplication::quit(); };
    auto adapters = DesktopAdapters::create(options->desktop, scheduler);
    if (!adapters.ok()) {
        std::fprintf(stderr, "tolmo-process: %s\n", adapters.error().c_str());
        return 2;
    }
    // A reference into the adapters, not a copy. The lines below replace single ports by objects
    // local to main; these are declared before the App, so they are destroyed after it.
    Ports& ports = (*adapters)->ports();
    app::ScreenSaverInhibitor screenSaver(ports.log);
    // Wraps the adapters' own device, so it must be built from the old pointer before the next
    // line replaces that pointer.
    app::AppDeviceInfo device(*ports.device, screenSaver);
    ports.device = &device;
    app::QtVideoBackend video(scheduler);
    ports.video = &video;
    // The media back end loads after the first frame (see below).
    video.hold();
    ThreadedAudioDecoder audioDecoder(scheduler);
    ports.audioDecoder = &audioDecoder;
    app::QtAudioBackend audio(scheduler, ports.log);
    ports.audio = &audio;
    app::QtImageDecoder images;
    ports.images = &images;
    app::QtMicrophone microphone;
    PocketSphinxRecognizer speech(scheduler, microphone, ports.log);
    ports.speech = &speech;
    app::QtCameraService camera(scheduler);
    ports.camera = &camera;
    app::QtCameraService::setInstance(&camera);
    app::QtQrScanner qrScanner(scheduler);
    ports.qrScanner = &qrScanner;
    app::QtQrScanner::setInstance(&qrScanner);
    app::QtScreenCapture screenCapture(scheduler);
    ports.screenCapture = &screenCapture;
    // Only fills a gap: an intro clip already named in the settings stays.
    if (ports.settings.get("introVideo").empty())
        ports.settings.values["introVideo"] = app::findIntroClip().toStdString();
    QObject::connect(&instance, &app::SingleInstance::linkReceived, &instance,
                     [&](const QString& link) { (*adapters)->links().deliver(link.toStdString()); });

    // Built once the ports above hold their final objects; a port replaced after this line might
    // be missed by the module.
    App module(ports, scheduler);
    addModuleScreens(module);
    app::SceneBridge bridge(module);
    bridge.setVideoBackend(&video);
    app::SceneBridge::setInstance(&bridge);
    // The scene's counterpart of video.hold(); both are lifted together after the first frame.
    bridge.setMediaHeld(true);

    // Declared before the engine, which does not take ownership of the factory, so it is still
    // there while the engine is destroyed. The factory also has to be set before any QML is
    // loaded.
    app::NoNetworkAccess noNetwork;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&noNetwork);
    engine.load(QUrl(QStringLiteral("qrc:/Tolmo/Main.qml")));
    // The QML comes from the resources and is loaded synchronously, so the root objects can be
    // checked right away. The list is empty when loading failed, and the cast gives null when the
    // root is not a window.
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) {
        std::fprintf(stderr, "tolmo-process: the main window did not load\n");
        return 1;
    }
    screenCapture.setWindow(window);
    // Once the window has drawn its first frame: the players and the video items are made.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &qt,
        [&qt, &video, &bridge] {
            // After what else waited for that frame.
            QTimer::singleShot(0, &qt, [&video, &bridge] {
                // The back end is released first, so that it is no longer held when the bridge
                // lets the scene's media go.
                video.release();
                bridge.setMediaHeld(false);
            });
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));

    module.start("Intro");
    app::FrameDriver driver(module, bridge);
    std::unique_ptr<app::ScreenshotRecorder> recorder;
    if (!options->screenshotDir.isEmpty()) {
        recorder = std::make_unique<app::ScreenshotRecorder>(*window, bridge, options->screenshotDir);
        // A walk of the demo's road names its own stages.
        if (options->demoRoad == 0) {
            // This signal comes before the bridge syncs, and the synced one after it, so the
            // recorder hears of a screen change while the old state is still there.
            QObject::connect(&driver, &app::FrameDriver::screenLeaving, recorder.get(),
                             &app::ScreenshotRecorder::screenLeaving);
            QObject::connect(&driver, &app::FrameDriver::synced, recorder.get(), &app::ScreenshotRecorder::synced);
        }
    }
    std::unique_ptr<app::ItemGeometryReport> geometry;
    if (options->printItemGeometry) {
        geometry = std::make_unique<app::ItemGeometryReport>(*window, bridge);
        QObject::connect(&driver, &app::FrameDriver::synced, geometry.get(), &app::ItemGeometryReport::synced);
    }
    int exitCode = 0;
    std::unique_ptr<app::DemoRoad> road;
    if (options->demoRoad > 0) {
        // A plain pointer, null without a screenshot directory. The recorder is declared before
        // the road and so outlives the callbacks that hold it.
        app::ScreenshotRecorder* shots = recorder.get();
        road = std::make_unique<app::DemoRoad>(module, options->demoRoad, [shots](const QString& stage) {
            std::printf("demo road: %s\n", qPrintable(stage));
            std::fflush(stdout);
            if (shots) shots->stage(stage);
        });
        // One step at most is taken per synced frame, so the road acts on a state the bridge
        // already has.
        QObject::connect(&driver, &app::FrameDriver::synced, road.get(), &app::DemoRoad::frame);
        QObject::connect(road.get(), &app::DemoRoad::finished, &qt, [&exitCode, shots](const QString& error) {
            if (!error.isEmpty()) {
                std::fprintf(stderr, "tolmo-process: demo road: %s\n", qPrintable(error));
                exitCode = 1;
                // Where the road stopped, as the window showed it.
                if (shots) shots->stage(QStringLiteral("stopped"));
            }
            // Quits from the event loop, after the frame that ended the road has returned. A
            // direct quit before exec() would do nothing.
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        });
    }
    // Demo: once the home screen shows, open the saved process asked for.
    int pendingProcess = options->openProcess;
    QObject::connect(&driver, &app::FrameDriver::synced, &qt, [&] {
        // Zero means that nothing is pending, either because no process was asked for or because
        // it was already opened.
        if (pendingProcess == 0 || module.screenName() != "Home") return;
        // Cleared at once, since this handler runs again on the next frame and would otherwise
        // start one timer per frame. The id is kept in a copy for the timer below.
        const int id = std::exchange(pendingProcess, 0);
        QTimer::singleShot(2500, &qt, [&module, id] {
            auto opened = openSavedProcess(module, id);
            // A process that does not open is only reported; the application keeps running.
            if (!opened.ok()) std::fprintf(stderr, "tolmo-process: process %d: %s\n", id, opened.error().c_str());
        });
    });
    // Benchmarks: quit at the first frame the window draws once the screen asked for is synced.
    const std::string firstFrameOf = options->quitAfterFirstFrame.toStdString();
    bool firstFrameAwaited = false;
    if (!firstFrameOf.empty()) {
        QObject::connect(&driver, &app::FrameDriver::synced, window, [&] {
            // The flag keeps later synced frames from connecting the quit again.
            if (firstFrameAwaited || module.screenName() != firstFrameOf) return;
            firstFrameAwaited = true;
            // Connected only now, so frames drawn for earlier screens do not count. The signal may
            // come from the render thread; the queued connection brings the quit to the main
            // thread.
            QObject::connect(
                window, &QQuickWindow::frameSwapped, &qt,
                [&firstFrameOf] {
                    std::printf("first frame: %s\n", firstFrameOf.c_str());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        });
    }
    if (options->quitAfter > 0) {
        // Seconds to milliseconds: 2.5 becomes 2500, and fractions of a millisecond are cut off.
        QTimer::singleShot(static_cast<int>(options->quitAfter * 1000), &qt, [&] {
            // Benchmarks time the quit from this line to the exit.
            std::printf("quitting\n");
            std::fflush(stdout);
            if (recorder) recorder->finish();
            QCoreApplication::quit();
        });
    }
    // The first frame runs by hand, without waiting 16 ms for the timer. It comes after the
    // connections above, so their handlers get this frame too.
    driver.step();
    driver.start();
    const int code = QGuiApplication::exec();
    // No more frames may run once main starts to destroy the objects they use.
    driver.stop();
    // A code from the event loop wins. A plain quit gives 0, and then a failed road's 1 is
    // returned.
    return code != 0 ? code : exitCode;
}
