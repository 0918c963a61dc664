/*
 * Finds where the window shows its named items and prints them once they stop changing. A walk
 * down the item tree gathers the items with their clipped rectangles, and a second walk from the
 * root tells what a tap at each centre would reach. The report samples the window on synced
 * frames, compares each sample with the last one and prints only after a quiet time.
 */
#include "app/item_geometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

#include "app/scene_bridge.h"

namespace tolmo::app {

namespace {

// Between two looks at the item tree.
constexpr qint64 kSampleMs = 50;

// The children in the order they are drawn: by z, then in the order of the tree.
QList<QQuickItem*> paintOrder(const QQuickItem& item) {
    QList<QQuickItem*> children = item.childItems();
    // The sort must be stable: siblings with equal z are drawn in tree order, and a plain sort
    // could swap them.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    return children;
}

// Whether the item itself takes a tap: it accepts the left button, or has an enabled tap handler.
bool takesTaps(const QQuickItem& item) {
    if (item.acceptedMouseButtons() & Qt::LeftButton) return true;
    for (const QObject* child : item.children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool()) return true;
    return false;
}

// `clip` and `opacity` come by value, so what one branch narrows does not reach its siblings.
void collect(QQuickItem& item, QRectF clip, double opacity, QQuickItem& root, double ratio,
             std::vector<ShownItem>& out) {
    if (!item.isVisible() || item.opacity() <= 0) return;
    // Opacities multiply down the tree: 0.5 inside 0.5 is reported as 25.
    opacity *= item.opacity();
    const QRectF area = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    if (!item.objectName().isEmpty()) {
        const QRectF shown = area.intersected(clip);
        if (!shown.isEmpty()) {
            ShownItem s;
            s.name = item.objectName();
            s.enabled = item.isEnabled();
            s.opacity = static_cast<int>(std::lround(opacity * 100));
            // The search starts at the root, not at this item, so something drawn over the centre
            // is found first. A tap that lands on a descendant still counts as a hit.
            QQuickItem* target = tapTarget(root, shown.center());
            s.hit = target && (target == &item || item.isAncestorOf(target));
            const QRectF device(shown.topLeft() * ratio, shown.size() * ratio);
            // Rounds outwards to whole pixels: at ratio 1.5, x 5 and width 5 span 7.5 to 15,
            // giving x 7 and width 8.
            s.rect = device.toAlignedRect();
            out.push_back(std::move(s));
        }
    }
    // Narrowed only after the item's own entry, because an item's clipping applies to its
    // children.
    if (item.clip()) clip = clip.intersected(area);
    if (clip.isEmpty()) return;
    for (QQuickItem* child : item.childItems()) collect(*child, clip, opacity, root, ratio, out);
}

}  // namespace

QQuickItem* tapTarget(QQuickItem& item, QPointF point) {
    if (!item.isVisible() || item.opacity() <= 0 || !item.isEnabled()) return nullptr;
    const QPointF local = item.mapFromScene(point);
    // Without clipping, children may reach outside their parent, so the search goes on even when
    // the point misses this item.
    if (item.clip() && !item.contains(local)) return nullptr;
    const QList<QQuickItem*> children = paintOrder(item);
    // Last drawn first, so the first target found is the topmost one.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QQuickItem* target = tapTarget(**it, point)) return target;
    return takesTaps(item) && item.contains(local) ? &item : nullptr;
}

std::vector<ShownItem> shownItems(QQuickWindow& window) {
    std::vector<ShownItem> out;
    QQuickItem* root = window.contentItem();
    if (!root) return out;
    const QRectF inside(QPointF(0, 0), QSizeF(window.size()));
    collect(*root, inside, 1.0, *root, window.effectiveDevicePixelRatio(), out);
    return out;
}

ItemGeometryReport::ItemGeometryReport(QQuickWindow& window, SceneBridge& bridge, std::FILE* out, QObject* parent)
    : QObject(parent), window_(window), bridge_(bridge), out_(out) {
    since_.start();
}

void ItemGeometryReport::synced() {
    static_assert(kSampleMs < kSettleMs);
    // The timer is invalid until its first start, so the first call samples at once.
    if (sampled_.isValid() && sampled_.elapsed() < kSampleMs) return;
    sampled_.start();
    std::vector<ShownItem> now = shownItems(window_);
    if (now != last_ || bridge_.screenName() != screen_) {
        last_ = std::move(now);
        screen_ = bridge_.screenName();
        changed_ = true;
        // A new change restarts the quiet time: after changes at 0 and 200 ms, nothing prints
        // before 500 ms.
        since_.start();
        return;
    }
    // `changed_` starts true, so a window that never shows a named item still gets one line, with
    // an empty list.
    if (changed_ && since_.elapsed() >= kSettleMs) {
        changed_ = false;
        print();
    }
}

void ItemGeometryReport::print() {
    QJsonArray items;
    for (const ShownItem& s : last_) {
        items.append(QJsonObject{{QStringLiteral("name"), s.name},
                                 {QStringLiteral("x"), s.rect.x()},
                                 {QStringLiteral("y"), s.rect.y()},
                                 {QStringLiteral("width"), s.rect.width()},
                                 {QStringLiteral("height"), s.rect.height()},
                                 {QStringLiteral("enabled"), s.enabled},
                                 {QStringLiteral("hit"), s.hit}});
    }
    const QJsonObject line{
        {QStringLiteral("seq"), ++seq_}, {QStringLiteral("screen"), screen_}, {QStringLiteral("items"), items}};
    std::fprintf(out_, "geometry: %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    // Standard output is block-buffered into a pipe; without the flush a reading tool would wait.
    std::fflush(out_);
}

}  // namespace tolmo::app
