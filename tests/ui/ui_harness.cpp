/*
 * Builds the application on fake ports, with the Qt camera, QR and screen-capture services plugged
 * in, and drives it by hand. The constructor wires the ports first, then the app, the scene bridge
 * and the QML engine, since each step relies on the ones before. After that, time passes only
 * through frames, which advance the virtual clock, run the app, sync the bridge and process Qt
 * events. Layout follows Qt's own timer instead, so windowRect waits for it before measuring, and
 * taps and visibility checks build on windowRect.
 */
#include "ui/ui_harness.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QtQuickTest/quicktest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <set>
#include <stdexcept>

#include "core/screens/screens.h"
#include "ui/control_audit.h"

namespace tolmo::test {

UiHarness::UiHarness(const UiOptions& options) {
    fakes_.links.setLaunchLink(options.launchLink);
    fakes_.reach.setOnline(options.online);
    fakes_.device.version = options.version;
    // What the camera service hands over lies on the real disk, outside the in-memory folder.
    fakes_.files.outside = [](const std::string& path) -> std::optional<Bytes> {
        // A file that cannot be opened gives nullopt, while an empty one gives empty Bytes, so the
        // two stay distinct.
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = f.readAll();
        return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    if (options.http)
        fakes_.use(&Ports::http, *options.http);
    else
        fakes_.without(&Ports::http);
    // No video port: the intro ends after the length of its clip, on the virtual clock.
    camera_ = std::make_unique<app::QtCameraService>(frames_.scheduler);
    fakes_.use(&Ports::camera, *camera_);
    // The shared instances are set before the QML loads and cleared only after the engine is gone,
    // so they are in place as long as its items exist.
    app::QtCameraService::setInstance(camera_.get());
    qr_ = std::make_unique<app::QtQrScanner>(frames_.scheduler);
    fakes_.use(&Ports::qrScanner, *qr_);
    app::QtQrScanner::setInstance(qr_.get());
    screenCapture_ = std::make_unique<app::QtScreenCapture>(frames_.scheduler);
    fakes_.use(&Ports::screenCapture, *screenCapture_);

    app_ = std::make_unique<App>(fakes_.ports, frames_.scheduler);
    addModuleScreens(*app_);
    bridge_ = std::make_unique<app::SceneBridge>(*app_);
    app::SceneBridge::setInstance(bridge_.get());
    bridge_->setStartHeld(options.startHeld);

    engine_ = std::make_unique<QQmlApplicationEngine>();
    if (options.network) engine_->setNetworkAccessManagerFactory(options.network);
    engine_->load(QUrl(QStringLiteral("qrc:/Tolmo/Main.qml")));
    // The cast gives null when the root object is not a window, so that case and a failed load
    // both end in the exception below.
    if (!engine_->rootObjects().isEmpty()) window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().front());
    if (!window_) throw std::runtime_error("Main.qml did not load");
    window_->show();
    // The capture service is built before the app, but its window exists only once the QML has
    // loaded.
    screenCapture_->setWindow(window_);

    // Shows the first screen without advancing the virtual clock, so a test starts at time zero of
    // the intro.
    app_->start("Intro");
    bridge_->sync();
    QCoreApplication::processEvents();
}

UiHarness::~UiHarness() {
    // Items a screen change left for deletion go while their engine is there: deleted later, a
    // view's running animation would stay behind in the thread's animation timer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The engine goes first, while the bridge and the services its items may use still exist; the
    // remaining members follow after this body.
    engine_.reset();
    app::SceneBridge::setInstance(nullptr);
    app::QtCameraService::setInstance(nullptr);
    app::QtQrScanner::setInstance(nullptr);
}

void UiHarness::frame() {
    // The clock moves before the app's frame so that the frame sees the new time, and the bridge
    // syncs afterwards to pass on what that frame changed.
    frames_.clock.advance(Seconds{frames_.frameSeconds});
    app_->frame();
    bridge_->sync();
    QCoreApplication::processEvents();
}

void UiHarness::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.05 s at 1/60 s is 3 frames, which plain truncation
    // could turn into 2 if the quotient falls just short.
    const int n = static_cast<int>(seconds / frames_.frameSeconds + 0.5);
    for (int i = 0; i < n; ++i) frame();
    settleLayout(*window_);
}

bool UiHarness::runUntil(const std::function<bool()>& done, double seconds) {
    const int n = static_cast<int>(seconds / frames_.frameSeconds + 0.5);
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // asked again after the layout settles, so it must be repeatable.
    for (int i = 0; i < n && !done(); ++i) frame();
    settleLayout(*window_);
    return done();
}

namespace {

// Depth-first through the visual tree, which is what the window shows.
QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    // With duplicate names the first match in tree order wins. Hidden items are found too, so
    // being found does not mean being seen.
    if (root->objectName() == objectName) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, objectName)) return found;
    return nullptr;
}

}  // namespace

QQuickItem* UiHarness::item(const QString& objectName) const {
    return findItem(window_->contentItem(), objectName);
}

void UiHarness::tap(const QString& objectName) {
    QQuickItem* target = item(objectName);
    if (!target) throw std::runtime_error("no item " + objectName.toStdString());
    // windowRect settles the layout first, so the click lands where the item now is. It goes to
    // the window at that point, so an item lying on top would receive it.
    const QPoint centre = windowRect(*target).center();
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centre);
    QCoreApplication::processEvents();
}

QImage UiHarness::screenshot(const QString& name) {
    QImage image = window_->grabWindow();
    const QDir dir(QStringLiteral(TOLMO_BUILD_DIR "/screenshots"));
    // QImage::save does not create folders, so the folder has to exist first.
    dir.mkpath(QStringLiteral("."));
    image.save(dir.absoluteFilePath(name + QStringLiteral(".png")));
    expectControlsFit(*window_, name);
    return image;
}

bool seenInWindow(const QQuickItem& item, const QQuickWindow& window) {
    // Opacities multiply down the tree: 0.9 on an item inside a parent at 0.9 gives 0.81, which
    // counts as not seen, as does an item halfway through a fade.
    double opacity = 1;
    for (const QQuickItem* i = &item; i; i = i->parentItem()) {
        if (!i->isVisible()) return false;
        opacity *= i->opacity();
    }
    if (opacity < 0.99) return false;
    const QRect r = windowRect(item);
    const QRect inside = r.intersected(QRect(QPoint(0, 0), window.size()));
    // The whole rectangle must fit; an item cut by a single pixel at the window's edge fails.
    return !r.isEmpty() && inside == r;
}

void settleLayout(const QQuickWindow& window) {
    // The update timer is a few milliseconds; the limit only stops a window that never settles.
    QDeadlineTimer limit(5000);
    while (QQuickTest::qIsPolishScheduled(&window)) {
        if (limit.hasExpired()) {
            ADD_FAILURE() << "the window's layout did not settle";
            return;
        }
        // Waits in real time with the event loop running, which lets the update timer fire; the
        // virtual clock stands still.
        QTest::qWait(1);
    }
}

QRect windowRect(const QQuickItem& item) {
    if (const QQuickWindow* window = item.window()) settleLayout(*window);
    // Rounds outwards to whole pixels: a left edge at 10.4 and a width of 5.2 become 10 to 16, so
    // the width is 6.
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).toAlignedRect();
}

int colourCount(const QImage& image, const QRect& region, int cap) {
    // Clipped so that pixel() is never asked for a point outside the image; a region wholly
    // outside gives 0.
    const QRect r = region.intersected(image.rect());
    std::set<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            seen.insert(image.pixel(x, y));
            if (static_cast<int>(seen.size()) >= cap) return cap;
        }
    return static_cast<int>(seen.size());
}

bool stepViewRestsOn(const QQuickItem& view, int panels, int page) {
    // A list view may move its origin, so the position is taken relative to it. Page 2 of a view
    // 400 wide rests at 800, and less than half a pixel off still passes.
    const double x = view.property("contentX").toDouble() - view.property("originX").toDouble();
    return view.property("count").toInt() == panels && view.property("currentIndex").toInt() == page &&
           !view.property("moving").toBool() && std::abs(x - page * view.width()) < 0.5;
}

}  // namespace tolmo::test
