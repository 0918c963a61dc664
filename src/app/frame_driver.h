#pragma once
// Drives the module at about 60 frames a second: App::frame(), then SceneBridge::sync().
#include <QObject>
#include <QTimer>

namespace tolmo {
class App;
}

namespace tolmo::app {

class SceneBridge;

class FrameDriver : public QObject {
    Q_OBJECT

public:
    FrameDriver(App& app, SceneBridge& bridge, QObject* parent = nullptr);

    void start();
    void stop();
    // One frame, also for callers that run frames themselves.
    void step();

signals:
    // A frame loaded another screen; the window still shows the last one.
    void screenLeaving();
    // The bridge has the frame's state.
    void synced();

private:
    App& app_;
    SceneBridge& bridge_;
    QTimer timer_;
};

}  // namespace tolmo::app
