#pragma once
// The demo's whole road, walked by the application itself where nobody can tap (no display): from
// the intro to the home screen, a search by TOLMO code, the details, the download, the process
// screen step by step to its end panel and back home. It taps the same nodes a person's taps reach
// (as tolmo-drive does), one step per frame once the step's condition holds, and asks for a
// screenshot at each stage. A shorter road, for the benchmarks, plays a saved process's first
// video. Only --demo-road and --play-video build one; the module knows nothing of it.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolmo {
class App;
class Node;
}  // namespace tolmo

namespace tolmo::app {

class DemoRoad : public QObject {
    Q_OBJECT

public:
    using Shoot = std::function<void(const QString& stage)>;

    // The demo's road with this TOLMO code.
    static std::unique_ptr<DemoRoad> download(App& app, int processCode, Shoot shoot);
    // From the home screen: the saved process `processId`, its first step, and that step's video
    // played for a second ("playing" is its last stage).
    static std::unique_ptr<DemoRoad> playVideo(App& app, int processId, Shoot shoot);

    // Once per frame, after the scene bridge has synced.
    void frame();
    bool done() const { return at_ >= steps_.size(); }

signals:
    // The road ended; `error` is empty when every step was taken.
    void finished(const QString& error);

private:
    enum class Kind { Screen, Shown, Gone, Click, ClickIfShown, Type, Pause, Stage, WalkToEnd, Moving, Open };
    struct Step {
        Kind kind;
        std::string name;
        std::string text;
        double seconds = 0;
    };

    DemoRoad(App& app, std::vector<Step> steps, Shoot shoot);

    // Whether the step is taken this frame; false leaves it for the next one.
    bool take(const Step& step);
    Node* shown(const std::string& name) const;
    void fail(const QString& why);

    App& app_;
    Shoot shoot_;
    std::vector<Step> steps_;
    std::size_t at_ = 0;
    QElapsedTimer since_;
    int taps_ = 0;
};

}  // namespace tolmo::app
