#include "app/tab_walk.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

#include "app/item_geometry.h"

namespace tolmo::app {
namespace {

// Scrolls vertically: a Flickable, but not a sideways paged view.
bool scrollsVertically(const QQuickItem& item) {
    if (!item.inherits("QQuickFlickable")) return false;
    return item.property("contentHeight").toReal() > item.height() + 0.5;
}

bool faded(const QQuickItem& item) {
    for (const QQuickItem* i = &item; i; i = i->parentItem())
        if (i->opacity() <= 0.01) return true;
    return false;
}

// The nearest parent that scrolls the item vertically, or null.
QQuickItem* scroller(const QQuickItem& item) {
    for (QQuickItem* p = item.parentItem(); p; p = p->parentItem())
        if (scrollsVertically(*p)) return p;
    return nullptr;
}

QRectF sceneRect(const QQuickItem& item) {
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// Inside every clipping parent and the window, except below or above the fold of a list that
// scrolls it into sight.
bool inSight(const QQuickItem& item, const QQuickWindow& window) {
    const QRectF r = sceneRect(item);
    const QPointF c = r.center();
    const auto across = [&](const QRectF& area) { return c.x() >= area.left() && c.x() < area.right(); };
    const auto along = [&](const QRectF& area) { return c.y() >= area.top() && c.y() < area.bottom(); };
    bool scrolled = false;
    for (const QQuickItem* p = item.parentItem(); p; p = p->parentItem()) {
        if (!p->clip()) continue;
        const QRectF area = sceneRect(*p);
        if (!across(area)) return false;
        if (scrollsVertically(*p))
            scrolled = true;
        else if (!scrolled && !along(area))
            return false;
    }
    const QRectF screen(QPointF(0, 0), QSizeF(window.size()));
    return across(screen) && (scrolled || along(screen));
}

// A tap at the control's centre reaches it (or a part of it). A control in a list stands for the
// list, which scrolls it clear of what lies over the list's foot: a tap at the list's centre in
// sight must reach the list.
bool reached(QQuickItem& root, QQuickItem& item, const QQuickWindow& window) {
    QQuickItem* target = &item;
    QPointF point = sceneRect(item).center();
    if (QQuickItem* list = scroller(item)) {
        target = list;
        point = sceneRect(*list).intersected(QRectF(QPointF(0, 0), QSizeF(window.size()))).center();
    }
    QQuickItem* hit = tapTarget(root, point);
    return hit && (hit == target || target->isAncestorOf(hit) || hit->isAncestorOf(target));
}

void collect(QQuickItem& root, QQuickItem& item, const QQuickWindow& window, std::vector<QQuickItem*>& out) {
    if (!item.isVisible() || item.opacity() <= 0.01) return;
    if (item.activeFocusOnTab() && item.isEnabled() && item.width() > 0 && item.height() > 0 && !faded(item) &&
        inSight(item, window) && reached(root, item, window))
        out.push_back(&item);
    for (QQuickItem* child : item.childItems()) collect(root, *child, window, out);
}

// Brings the item into sight in the list that scrolls it, with a margin.
void scrollTo(QQuickItem& item) {
    QQuickItem* list = scroller(item);
    if (!list) return;
    auto* content = list->property("contentItem").value<QQuickItem*>();
    if (!content) return;
    const qreal top = item.mapToItem(content, QPointF(0, 0)).y();
    const qreal y = list->property("contentY").toReal();
    const qreal room = list->height();
    // Clear of a cue drawn over the list's foot.
    const qreal margin = std::min<qreal>(180, std::max<qreal>(0, (room - item.height()) / 2));
    qreal to = y;
    if (top - margin < y)
        to = top - margin;
    else if (top + item.height() + margin > y + room)
        to = top + item.height() + margin - room;
    const qreal last = std::max<qreal>(0, list->property("contentHeight").toReal() - room);
    list->setProperty("contentY", std::clamp<qreal>(to, 0, last));
}

}  // namespace

TabWalk::TabWalk(QQuickItem* parent) : QQuickItem(parent) {}

void TabWalk::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) {
        if (window_) window_->removeEventFilter(this);
        window_ = data.window;
        if (window_) window_->installEventFilter(this);
    }
    QQuickItem::itemChange(change, data);
}

std::vector<QQuickItem*> TabWalk::chain() const {
    std::vector<QQuickItem*> out;
    QQuickItem* root = parentItem();
    if (!root || !window_ || !window_->contentItem()) return out;
    collect(*window_->contentItem(), *root, *window_, out);
    return out;
}

bool TabWalk::step(bool forward) {
    const std::vector<QQuickItem*> controls = chain();
    if (controls.empty() || !window_) return false;
    QQuickItem* focused = window_->activeFocusItem();
    // The control holding the focus, or the one a part of it belongs to.
    auto at = controls.end();
    for (QQuickItem* i = focused; i && at == controls.end(); i = i->parentItem())
        at = std::find(controls.begin(), controls.end(), i);
    QQuickItem* next = nullptr;
    if (at == controls.end())
        next = forward ? controls.front() : controls.back();
    else if (forward)
        next = std::next(at) == controls.end() ? controls.front() : *std::next(at);
    else
        next = at == controls.begin() ? controls.back() : *std::prev(at);
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    scrollTo(*next);
    return true;
}

bool TabWalk::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !isVisible() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QQuickItem::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool back =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() == Qt::Key_Tab || back) {
        if (event->type() == QEvent::KeyPress) step(!back);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        QQuickItem* focused = window_->activeFocusItem();
        if (!focused || !focused->inherits("QQuickAbstractButton")) return false;
        // As Space: pressed on the key's press, clicked on its release.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QCoreApplication::sendEvent(focused, &space);
        return true;
    }
    return false;
}

}  // namespace tolmo::app
