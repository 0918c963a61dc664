/*
 * Runs the module and the window's copy of its state in step, from one 16 ms timer: App first,
 * then the bridge, then the synced signal.
 */
#include "app/frame_driver.h"

#include "app/scene_bridge.h"
#include "core/screens/app.h"

namespace tolmo::app {

FrameDriver::FrameDriver(App& app, SceneBridge& bridge, QObject* parent) : QObject(parent), app_(app), bridge_(bridge) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &FrameDriver::step);
}

void FrameDriver::start() {
    timer_.start();
}

void FrameDriver::stop() {
    timer_.stop();
}

void FrameDriver::step() {
    const int before = app_.screenGeneration();
    app_.frame();
    // Sent before the sync, while the bridge still holds the previous screen's state.
    if (app_.screenGeneration() != before) emit screenLeaving();
    bridge_.sync();
    emit synced();
}

}  // namespace tolmo::app
