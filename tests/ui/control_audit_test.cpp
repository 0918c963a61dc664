// The control audit on small windows of planted controls: a row of a list, a chip and a card that
// takes taps on its whole area are each measured, and one under 96 px (48 dp) is named.
#include "ui/control_audit.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Builds a throwaway QML window around each snippet in a table, lets its layout settle, and runs
// `smallControls` over it. Each row says whether its planted control must be reported, so the
// check works both ways: an undersized control that goes unreported fails, and so does a big
// enough one that is reported. The neighbours in the snippets are large enough to pass, so a
// report about anything but the planted control is a failure too.
struct Planted {
    const char* what;
    const char* qml;  // the window's content, one control named "planted"
    bool tooSmall;
};

// A 720 x 1280 px window holding `content`.
std::unique_ptr<QQuickWindow> windowWith(QQmlEngine& engine, const char* content) {
    const QByteArray source = QByteArrayLiteral(
                                  "import QtQuick\nimport QtQuick.Controls\n"
                                  "Window { width: 720; height: 1280; visible: true\n") +
                              content + "\n}";
    QQmlComponent component(&engine);
    component.setData(source, QUrl::fromLocalFile(QStringLiteral("/planted.qml")));
    // Compile errors are recorded but do not stop here: `create()` then returns null, and the
    // caller's assertion on the window ends the test.
    if (component.isError()) ADD_FAILURE() << component.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    EXPECT_NE(window, nullptr) << component.errorString().toStdString();
    if (window) settleLayout(*window);
    return window;
}

// The audit allows one pixel of rounding, so a side fails below 95: 80 is reported, 96 is not. In
// the card row the mouse area fills the rectangle, so the report carries the rectangle's name.
constexpr Planted kPlanted[] = {
    {"a list row of 80 px",
     "ListView { width: 720; height: 600; model: 3\n"
     "  delegate: Button { objectName: index === 1 ? 'planted' : 'row'; width: 720\n"
     "    height: index === 1 ? 80 : 120; text: 'Row'; onClicked: {} } }",
     true},
    {"a list row of 96 px",
     "ListView { width: 720; height: 600; model: 3\n"
     "  delegate: Button { objectName: 'planted'; width: 720; height: 96; text: 'Row'; onClicked: {} } }",
     false},
    {"a chip of 80 px in a row",
     "Row { Button { objectName: 'planted'; width: 300; height: 80; text: 'Chip' }\n"
     "  Button { width: 300; height: 120; text: 'Other' } }",
     true},
    {"a card of 80 px tapped on its whole area, in a scrolling list",
     "Flickable { width: 720; height: 1280; contentHeight: 2000\n"
     "  Rectangle { objectName: 'planted'; y: 400; width: 700; height: 80\n"
     "    MouseArea { anchors.fill: parent; onClicked: {} } } }",
     true},
};

TEST(ControlAudit, PlantedRowsChipsAndCardsUnder48DpAreNamed) {
    // Declared outside the loop so that it outlives every window created from it.
    QQmlEngine engine;
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        auto window = windowWith(engine, p.qml);
        ASSERT_NE(window, nullptr);
        bool named = false;
        for (const ControlIssue& issue : smallControls(*window)) {
            EXPECT_EQ(issue.control, QStringLiteral("planted")) << issue.problem.toStdString();
            named = named || issue.control == QLatin1String("planted");
        }
        EXPECT_EQ(named, p.tooSmall);
    }
}

}  // namespace
}  // namespace tolmo::test
