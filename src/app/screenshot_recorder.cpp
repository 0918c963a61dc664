/*
 * Compares the bridge's generation on each synced frame: a change restarts the settle clock and
 * clears shot_, and a later frame past the limit takes the picture. screenLeaving catches a screen
 * left sooner, so it has to run before synced sees the next generation. All pictures end in save,
 * which numbers them.
 */
#include "app/screenshot_recorder.h"

#include <QImage>
#include <QQuickWindow>
#include <cstdio>

#include "app/scene_bridge.h"

namespace tolmo::app {

ScreenshotRecorder::ScreenshotRecorder(QQuickWindow& window, SceneBridge& bridge, QString dir, QObject* parent)
    : QObject(parent), window_(window), bridge_(bridge), dir_(dir) {
    if (!dir_.mkpath(QStringLiteral(".")))
        std::fprintf(stderr, "tolmo-process: cannot make %s\n", qPrintable(dir_.absolutePath()));
}

void ScreenshotRecorder::screenLeaving() {
    // generation_ is -1 until the first synced, when there is no screen to record yet.
    if (generation_ >= 0 && !shot_) shoot(QString());
}

void ScreenshotRecorder::synced() {
    if (bridge_.generation() != generation_) {
        generation_ = bridge_.generation();
        shot_ = false;
        since_.start();
        return;
    }
    if (!shot_ && since_.elapsed() >= kSettleMs) shoot(QString());
}

void ScreenshotRecorder::finish() {
    if (generation_ < 0) return;
    // A screen already recorded gets a second file, such as "04-home-final.png".
    shoot(shot_ ? QStringLiteral("-final") : QString());
}

void ScreenshotRecorder::shoot(const QString& suffix) {
    // Set before saving, so a failed save is not tried again on every frame.
    shot_ = true;
    const QString name = bridge_.screenName().isEmpty() ? QStringLiteral("none") : bridge_.screenName().toLower();
    save(name + suffix);
}

void ScreenshotRecorder::stage(const QString& name) {
    save(name);
}

void ScreenshotRecorder::save(const QString& name) {
    // The count rises even when saving fails, which leaves a gap in the numbers.
    const QString path =
        dir_.absoluteFilePath(QStringLiteral("%1-%2.png").arg(++count_, 2, 10, QLatin1Char('0')).arg(name));
    const QImage image = window_.grabWindow();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "tolmo-process: screenshot not saved: %s\n", qPrintable(path));
        return;
    }
    std::printf("screenshot: %s\n", qPrintable(path));
    std::fflush(stdout);
}

}  // namespace tolmo::app
