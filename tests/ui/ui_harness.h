#pragma once
// The module with the real scene bridge and QML in an offscreen window, run frame by frame on a
// virtual clock. Items are found by objectName (the node's name), as a person would point at them.
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt_camera_service.h"
#include "app/qt_qr_scanner.h"
#include "app/qt_screen_capture.h"
#include "app/scene_bridge.h"
#include "core/module/app.h"
#include "fakes/fake_app_launcher.h"
#include "fakes/fake_device_info.h"
#include "fakes/fake_diagnostic_log.h"
#include "fakes/fake_files.h"
#include "fakes/fake_links.h"
#include "fakes/fake_reachability.h"
#include "support/test_support.h"

namespace tolmo::test {

struct UiOptions {
    bool online = true;
    std::string version = "4.5.6";
    std::string launchLink;
    Http* http = nullptr;  // none: requests to the platform fail at once
    // The QML engine's network, set before the window loads; none: Qt's own.
    QQmlNetworkAccessManagerFactory* network = nullptr;
};

class UiHarness {
public:
    explicit UiHarness(const UiOptions& options = {});
    ~UiHarness();

    // Frames of 1/60 s of virtual time; Qt events are processed after each one.
    void run(double seconds);
    // Runs frames until `done` holds, for at most `seconds`. Returns whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds);

    QQuickWindow& window() { return *window_; }
    app::SceneBridge& bridge() { return *bridge_; }
    App& app() { return *app_; }
    FakeAppLauncher& launcher() { return launcher_; }
    FakeFiles& files() { return files_; }
    FakeDiagnosticLog& log() { return log_; }
    // The real camera service: on a machine without a camera, its file picker.
    app::QtCameraService& camera() { return *camera_; }
    // The real QR decoder; on a machine without a camera, fed by its file picker.
    app::QtQrScanner& qrScanner() { return *qr_; }
    // As the operating system would, between two frames.
    bool deliverLink(const std::string& link) { return links_.deliver(link); }

    // The item of the current screen with this objectName, or null.
    QQuickItem* item(const QString& objectName) const;
    // A left click at the item's centre, as a tap.
    void tap(const QString& objectName);
    // The rendered window, also saved as <build>/screenshots/<name>.png.
    QImage screenshot(const QString& name);

private:
    Frames frames_;
    FakeFiles files_;
    FakeReachability reachability_;
    FakeDeviceInfo device_;
    FakeAppLauncher launcher_;
    FakeLinks links_;
    FakeDiagnosticLog log_;
    Ports ports_;
    std::unique_ptr<app::QtCameraService> camera_;
    std::unique_ptr<app::QtQrScanner> qr_;
    std::unique_ptr<app::QtScreenCapture> screenCapture_;
    std::unique_ptr<App> app_;
    std::unique_ptr<app::SceneBridge> bridge_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

// What a person would see of an item: shown (itself and every parent visible and not fully
// transparent), with a non-empty area inside the window.
bool seenInWindow(const QQuickItem& item, const QQuickWindow& window);
// The item's area in window pixels, once the window has placed what changed.
QRect windowRect(const QQuickItem& item);
// Positioners and layouts place their items when the window next polishes, which its render loop
// does on a wall-clock update timer, not on the virtual frame: waits for that (a few seconds at
// most, a failure beyond), so that what a test reads or taps is where the person would see it.
void settleLayout(const QQuickWindow& window);
// Distinct colours in a region of an image (stops counting at `cap`).
int colourCount(const QImage& image, const QRect& region, int cap = 64);

}  // namespace tolmo::test
