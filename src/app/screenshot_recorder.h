#pragma once
// Saves a screenshot of each screen reached: once it has settled, or just before it is left if
// that comes first, and a last one of the screen showing at the end of the run. Prints each path.
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QQuickWindow;
QT_END_NAMESPACE

namespace tolmo::app {

class SceneBridge;

class ScreenshotRecorder : public QObject {
    Q_OBJECT

public:
    // Settles after this long on a screen (wall-clock time).
    static constexpr int kSettleMs = 2000;

    ScreenshotRecorder(QQuickWindow& window, SceneBridge& bridge, QString dir, QObject* parent = nullptr);

    // Connect to FrameDriver::screenLeaving and FrameDriver::synced.
    void screenLeaving();
    void synced();
    // The last screenshot of the run.
    void finish();
    // A screenshot named after a stage of a walk ("NN-stage.png"), whatever the screen.
    void stage(const QString& name);

private:
    void shoot(const QString& suffix);
    void save(const QString& name);

    QQuickWindow& window_;
    SceneBridge& bridge_;
    QDir dir_;
    int generation_ = -1;
    int count_ = 0;
    bool shot_ = false;
    QElapsedTimer since_;
};

}  // namespace tolmo::app
