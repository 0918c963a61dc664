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
#include "core/screens/app.h"
#include "support/fake_ports.h"
#include "support/test_support.h"

namespace tolmo::test {

struct UiOptions {
    bool online = true;
    std::string version = "4.5.6";
    std::string launchLink;
    Http* http = nullptr;  // none: requests to the platform fail at once
    // The QML engine's network, set before the window loads; none: Qt's own.
    QQmlNetworkAccessManagerFactory* network = nullptr;
    // As the app's start holds back what its first frame does not need, for good.
    bool startHeld = false;
};

class UiHarness {
public:
    explicit UiHarness(const UiOptions& options = {});
    ~UiHarness();

    // Frames of 1/60 s of virtual time; Qt events are processed after each one, and at the end
    // the window has laid out what the frames changed (settleLayout).
    void run(double seconds);
    // Runs frames until `done` holds, for at most `seconds`, then lets the layout settle.
    // Returns whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds);

    QQuickWindow& window() { return *window_; }
    app::SceneBridge& bridge() { return *bridge_; }
    App& app() { return *app_; }
    // The port fakes under the App; a test plugs its own with fakes().use() before the screen needs it.
    FakePorts& fakes() { return fakes_; }
    FakeAppLauncher& launcher() { return fakes_.launcher; }
    FakeFiles& files() { return fakes_.files; }
    FakeDiagnosticLog& log() { return fakes_.log; }
    // The real camera service: on a machine without a camera, its file picker.
    app::QtCameraService& camera() { return *camera_; }
    // The real QR decoder; on a machine without a camera, fed by its file picker.
    app::QtQrScanner& qrScanner() { return *qr_; }
    // As the operating system would, between two frames.
    bool deliverLink(const std::string& link) { return fakes_.links.deliver(link); }

    // The item of the current screen with this objectName, or null.
    QQuickItem* item(const QString& objectName) const;
    // A left click at the item's centre, as a tap.
    void tap(const QString& objectName);
    // The rendered window, also saved as <build>/screenshots/<name>.png. Every stage a test
    // photographs is also audited: each control shown must suit a gloved finger and carry an
    // accessible name and role (expectControlsFit, failures named after the screenshot).
    QImage screenshot(const QString& name);

private:
    void frame();

    Frames frames_;
    FakePorts fakes_;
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
// Whether the process screen's step view (its "Scroll-Snap" list) holds `panels` pages and has
// come to rest on page `page`.
bool stepViewRestsOn(const QQuickItem& view, int panels, int page);
// Distinct colours in a region of an image (stops counting at `cap`).
int colourCount(const QImage& image, const QRect& region, int cap = 64);

}  // namespace tolmo::test
