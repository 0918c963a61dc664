#include "ui/control_audit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QRect>

#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

bool inherits(const QObject* o, const char* type) {
    return o->inherits(type);
}

// QObject keeps isSignalConnected for its subclasses; a pointer to it reaches it from outside.
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};

// Whether QML (or code) listens to any of these signals of the object.
bool listens(const QObject* o, std::initializer_list<const char*> signalNames) {
    constexpr auto connected = &SignalPeek::isSignalConnected;
    const QMetaObject* meta = o->metaObject();
    for (const char* name : signalNames) {
        const int index = meta->indexOfSignal(name);
        if (index >= 0 && (o->*connected)(meta->method(index))) return true;
    }
    return false;
}

bool hasTapHandler(const QQuickItem* item) {
    for (const QObject* child : item->children())
        if (inherits(child, "QQuickTapHandler") && child->property("enabled").toBool() &&
            listens(child, {"tapped(QEventPoint,Qt::MouseButton)", "singleTapped(QEventPoint,Qt::MouseButton)",
                            "doubleTapped(QEventPoint,Qt::MouseButton)", "pressedChanged()"}))
            return true;
    return false;
}

// Shown as a person sees it: visible up the chain, not faded out, enabled, with an area.
bool shown(const QQuickItem& item) {
    double opacity = 1;
    for (const QQuickItem* i = &item; i; i = i->parentItem()) {
        if (!i->isVisible()) return false;
        opacity *= i->opacity();
    }
    return opacity >= 0.99 && item.isEnabled() && item.width() > 0 && item.height() > 0;
}

// The item a tap lands on: buttons, text fields, sliders, mouse areas and items with a tap
// handler. Flickables take drags, not taps.
bool tappable(const QQuickItem& item) {
    if (inherits(&item, "QQuickFlickable")) return false;
    if (inherits(&item, "QQuickAbstractButton") || inherits(&item, "QQuickTextInput") ||
        inherits(&item, "QQuickTextEdit") || inherits(&item, "QQuickSlider"))
        return true;
    // A mouse area nobody listens to only keeps taps from what lies below it.
    if (inherits(&item, "QQuickMouseArea"))
        return listens(&item,
                       {"clicked(QQuickMouseEvent*)", "pressed(QQuickMouseEvent*)", "released(QQuickMouseEvent*)",
                        "doubleClicked(QQuickMouseEvent*)", "pressAndHold(QQuickMouseEvent*)"});
    return hasTapHandler(&item);
}

// A mouse area that fills its parent stands for that parent, which carries its looks and name.
const QQuickItem* controlOf(const QQuickItem& item) {
    const QQuickItem* parent = item.parentItem();
    if (inherits(&item, "QQuickMouseArea") && parent && item.x() == 0 && item.y() == 0 &&
        item.width() == parent->width() && item.height() == parent->height())
        return parent;
    return &item;
}

// The parts of a control (a slider's handle, a field's text) belong to it.
bool insideControl(const QQuickItem& item) {
    for (const QQuickItem* p = item.parentItem(); p; p = p->parentItem())
        if (inherits(p, "QQuickAbstractButton") || inherits(p, "QQuickSlider") || inherits(p, "QQuickTextField"))
            return true;
    return false;
}

QString describe(const QQuickItem& item) {
    if (!item.objectName().isEmpty()) return item.objectName();
    const QRect r = windowRect(item);
    QString type = QString::fromLatin1(item.metaObject()->className());
    for (const QQuickItem* p = item.parentItem(); p; p = p->parentItem())
        if (!p->objectName().isEmpty())
            return QStringLiteral("%1 in %2 at %3,%4").arg(type, p->objectName()).arg(r.x()).arg(r.y());
    return QStringLiteral("%1 at %2,%3").arg(type).arg(r.x()).arg(r.y());
}

// Every control a tap reaches in the window, once each. A backdrop that covers the window (the
// shade behind a panel) is no target.
std::vector<const QQuickItem*> controls(QQuickWindow& window) {
    std::vector<const QQuickItem*> out;
    const QRect screen(QPoint(0, 0), window.size());
    const auto walk = [&](auto& self, QQuickItem* item) -> void {
        if (!item->isVisible()) return;
        if (tappable(*item) && shown(*item) && !insideControl(*item)) {
            const QQuickItem* control = controlOf(*item);
            const QRect r = windowRect(*control);
            const bool backdrop = r.width() >= screen.width() * 9 / 10 && r.height() >= screen.height() * 6 / 10;
            if (!backdrop && r.intersects(screen) && std::find(out.begin(), out.end(), control) == out.end())
                out.push_back(control);
        }
        for (QQuickItem* child : item->childItems()) self(self, child);
    };
    walk(walk, window.contentItem());
    return out;
}

bool isNavigation(const QQuickItem& item) {
    return item.objectName() == QLatin1String("btNext") || item.objectName() == QLatin1String("btBack");
}

}  // namespace

std::vector<ControlIssue> smallControls(QQuickWindow& window) {
    std::vector<ControlIssue> out;
    for (const QQuickItem* c : controls(window)) {
        const QRect r = windowRect(*c);
        const int least = isNavigation(*c) ? kNavigationMinTargetPx : kMinTargetPx;
        // A pixel of rounding from the canvas scale is no fault.
        if (r.width() < least - 1 || r.height() < least - 1)
            out.push_back({describe(*c), QStringLiteral("%1x%2 px").arg(r.width()).arg(r.height())});
    }
    return out;
}

std::vector<ControlIssue> unnamedControls(QQuickWindow& window) {
    std::vector<ControlIssue> out;
    for (const QQuickItem* c : controls(window)) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(c));
        if (!a) {
            out.push_back({describe(*c), QStringLiteral("no accessible interface")});
            continue;
        }
        if (a->text(QAccessible::Name).trimmed().isEmpty()) out.push_back({describe(*c), QStringLiteral("no name")});
        const QAccessible::Role role = a->role();
        if (role == QAccessible::NoRole || role == QAccessible::Client)
            out.push_back({describe(*c), QStringLiteral("no role")});
    }
    return out;
}

void expectControlsFit(QQuickWindow& window, const QString& stage) {
    for (const ControlIssue& i : smallControls(window))
        ADD_FAILURE() << stage.toStdString() << ": " << i.control.toStdString() << " is too small for a gloved finger ("
                      << i.problem.toStdString() << ")";
    for (const ControlIssue& i : unnamedControls(window))
        ADD_FAILURE() << stage.toStdString() << ": " << i.control.toStdString() << " has " << i.problem.toStdString();
}

}  // namespace tolmo::test
