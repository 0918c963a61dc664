#include "app/demo_road.h"

#include <utility>

#include "core/screens/app.h"
#include "core/ui/screen.h"

namespace tolmo::app {

namespace {

// How long one step may wait for its condition, in seconds.
constexpr double kStepWait = 30.0;
// Between two taps on the process screen: its page slide has ended.
constexpr qint64 kStepTapMs = 900;
// A process longer than this is not walked to its end.
constexpr int kMaxStepTaps = 60;

}  // namespace

DemoRoad::DemoRoad(App& app, int processCode, Shoot shoot, QObject* parent)
    : QObject(parent), app_(app), shoot_(std::move(shoot)) {
    const std::string code = std::to_string(processCode);
    steps_ = {
        {Kind::Screen, "Intro", {}, 0},
        {Kind::Pause, {}, {}, 1.5},
        {Kind::Stage, "intro", {}, 0},
        {Kind::Screen, "Home", {}, 0},
        {Kind::Pause, {}, {}, 1.5},
        // The usage instructions show at the first start only.
        {Kind::ClickIfShown, "checkInstructionOff", {}, 0},
        {Kind::ClickIfShown, "btCloseInstructions", {}, 0},
        {Kind::Shown, "panelActivities", {}, 0},
        {Kind::Pause, {}, {}, 0.8},
        {Kind::Stage, "home", {}, 0},
        {Kind::Click, "btSearch", {}, 0},
        {Kind::Shown, "btPlaneCodeSearch", {}, 0},
        {Kind::Pause, {}, {}, 0.6},
        {Kind::Stage, "search-menu", {}, 0},
        {Kind::Click, "btPlaneCodeSearch", {}, 0},
        {Kind::Shown, "inputCode", {}, 0},
        {Kind::Pause, {}, {}, 0.6},
        {Kind::Click, "btTolmoCode", {}, 0},
        {Kind::Type, "inputCode", code, 0},
        {Kind::Pause, {}, {}, 0.3},
        {Kind::Stage, "code-dialog", {}, 0},
        {Kind::Click, "btSearchCode", {}, 0},
        {Kind::Shown, "processItem", {}, 0},
        {Kind::Pause, {}, {}, 0.8},
        {Kind::Stage, "results", {}, 0},
        {Kind::Click, "processItem", {}, 0},
        {Kind::Shown, "panelResume", {}, 0},
        {Kind::Pause, {}, {}, 0.8},
        {Kind::Stage, "details", {}, 0},
        {Kind::Click, "btDownloadResume", {}, 0},
        {Kind::Shown, "panelDownload", {}, 0},
        {Kind::Moving, "progressDownload", {}, 5.0},
        {Kind::Stage, "download", {}, 0},
        {Kind::Gone, "panelDownload", {}, 0},
        {Kind::Shown, "btExecuteResume", {}, 0},
        {Kind::Pause, {}, {}, 0.5},
        {Kind::Stage, "downloaded", {}, 0},
        {Kind::Click, "btExecuteResume", {}, 0},
        {Kind::Screen, "Process", {}, 0},
        {Kind::Pause, {}, {}, 1.5},
        {Kind::Stage, "process", {}, 0},
        {Kind::WalkToEnd, "PanelEnd", {}, 0},
        {Kind::Pause, {}, {}, 1.0},
        {Kind::Stage, "end", {}, 0},
        // Out through the process menu, back to the home screen.
        {Kind::Click, "btMenu", {}, 0},
        {Kind::Pause, {}, {}, 0.6},
        {Kind::Click, "btExit", {}, 0},
        {Kind::Pause, {}, {}, 0.6},
        {Kind::Click, "menuExitButton", {}, 0},
        {Kind::Screen, "Home", {}, 0},
        {Kind::Pause, {}, {}, 1.5},
        {Kind::Stage, "home-again", {}, 0},
    };
    since_.start();
}

Node* DemoRoad::shown(const std::string& name) const {
    Screen* screen = app_.screen();
    if (!screen) return nullptr;
    // The newest panel's copy is the last one in screen order.
    Node* found = nullptr;
    screen->root().forEach([&](Node& n) {
        if (n.name == name && n.visible()) found = &n;
    });
    return found;
}

void DemoRoad::frame() {
    if (done()) return;
    if (take(steps_[at_])) {
        ++at_;
        since_.start();
        if (done()) emit finished(QString());
        return;
    }
    if (done()) return;
    if (since_.elapsed() > static_cast<qint64>(kStepWait * 1000)) {
        const Step& s = steps_[at_];
        fail(QStringLiteral("step %1 (%2) not taken in %3 s on screen %4")
                 .arg(at_ + 1)
                 .arg(QString::fromStdString(s.name.empty() ? s.text : s.name))
                 .arg(kStepWait)
                 .arg(QString::fromStdString(app_.screenName())));
    }
}

bool DemoRoad::take(const Step& step) {
    switch (step.kind) {
        case Kind::Screen:
            return app_.screenName() == step.name;
        case Kind::Shown:
            return shown(step.name) != nullptr;
        case Kind::Gone:
            return shown(step.name) == nullptr;
        case Kind::Pause:
            return since_.elapsed() >= static_cast<qint64>(step.seconds * 1000);
        case Kind::Moving: {
            // A bar that shows some of a transfer, or whatever it shows after a while.
            Node* bar = shown(step.name);
            const bool moving = bar && bar->value > 0;
            return moving || since_.elapsed() >= static_cast<qint64>(step.seconds * 1000);
        }
        case Kind::Stage:
            if (shoot_) shoot_(QString::fromStdString(step.name));
            return true;
        case Kind::ClickIfShown:
            if (Node* n = shown(step.name)) n->click();
            return true;
        case Kind::Click: {
            Node* n = shown(step.name);
            return n && n->click();
        }
        case Kind::Type: {
            Node* n = shown(step.name);
            if (n) n->setTextByUser(step.text);
            return n != nullptr;
        }
        case Kind::WalkToEnd: {
            if (shown(step.name)) return true;
            // Each tap restarts the step's clock, so its time-out counts from the last tap.
            if (since_.elapsed() < kStepTapMs) return false;
            if (++taps_ > kMaxStepTaps) {
                fail(QStringLiteral("the process did not end after %1 taps").arg(kMaxStepTaps));
                return false;
            }
            since_.start();
            // Next while it can be tapped; a yes-or-no step is answered yes first.
            Node* next = shown("btNext");
            if (next && next->interactable) {
                next->click();
            } else if (Node* yes = shown("btYes")) {
                yes->click();
            }
            return false;
        }
    }
    return false;
}

void DemoRoad::fail(const QString& why) {
    at_ = steps_.size();
    emit finished(why);
}

}  // namespace tolmo::app
