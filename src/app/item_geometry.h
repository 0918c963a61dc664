#pragma once
// --print-item-geometry: where the window shows its named items, for tools outside the app that
// point and click at them (xdotool on a real display). Read-only: it looks at the item tree and
// touches nothing. Each time the window settles (no named item moved, appeared or went for
// kSettleMs after a change), one line on standard output:
//
//   geometry: {"seq":1,"screen":"Home","items":[{"name":"btSearch","x":206,"y":1150,"width":102,
//              "height":130,"enabled":true,"hit":true},...]}
//
// An item is listed when it has an objectName and shows: visible, not fully transparent, with some
// of its area inside the window and inside every clipping parent. The rectangle is that shown
// part, in the window's device pixels. "hit": a tap at the rectangle's centre reaches the item (or
// a part of it), not something drawn over it.
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>
#include <cstdio>
#include <vector>

QT_BEGIN_NAMESPACE
class QQuickItem;
class QQuickWindow;
QT_END_NAMESPACE

namespace tolmo::app {

class SceneBridge;

struct ShownItem {
    QString name;
    QRect rect;
    bool enabled = false;
    bool hit = false;
    // Its own and its parents' opacity, times 100: a fade still running is not settled.
    int opacity = 100;

    bool operator==(const ShownItem&) const = default;
};

// The topmost item below `item` that a tap at `point` (scene coordinates) goes to, as Qt delivers
// it: drawn last first, never a hidden, transparent or disabled one, nor one outside a clipping
// parent. Null when the tap reaches nothing there.
QQuickItem* tapTarget(QQuickItem& item, QPointF point);

// The named items the window shows now, in the order of the item tree.
std::vector<ShownItem> shownItems(QQuickWindow& window);

class ItemGeometryReport : public QObject {
    Q_OBJECT

public:
    static constexpr int kSettleMs = 300;

    ItemGeometryReport(QQuickWindow& window, SceneBridge& bridge, std::FILE* out = stdout, QObject* parent = nullptr);

    // Connect to FrameDriver::synced.
    void synced();

private:
    void print();

    QQuickWindow& window_;
    SceneBridge& bridge_;
    std::FILE* out_;
    std::vector<ShownItem> last_;
    QString screen_;
    bool changed_ = true;
    int seq_ = 0;
    QElapsedTimer since_;    // since the last change
    QElapsedTimer sampled_;  // since the last look
};

}  // namespace tolmo::app
