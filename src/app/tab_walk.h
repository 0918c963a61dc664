#pragma once
// Tab and Shift+Tab over the screen it stands in, for a keyboard in place of a finger: the
// controls a tap would reach now, in the order of the item tree (the screen's reading order), and
// nothing on another page of a paged view, under a panel drawn over it, hidden or disabled. The
// control reached is scrolled into sight in its list. Enter and Return press a focused button as
// Space does.
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <vector>

namespace tolmo::app {

class TabWalk : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TabWalk(QQuickItem* parent = nullptr);

    // The controls Tab walks now, in order, below the walk's parent.
    std::vector<QQuickItem*> chain() const;
    // Moves the focus to the next (or previous) control of the chain, round to the first.
    bool step(bool forward);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> window_;
};

}  // namespace tolmo::app
