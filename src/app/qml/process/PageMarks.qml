pragma ComponentBehavior: Bound
import QtQuick
import Tolmo

// The page marks: one per panel of the step view, the panel in view marked. When the marks do not
// fit, the row slides to keep the marked one in sight.
Item {
    id: marks

    readonly property NodeProxy row: Scene.node("pagination")
    readonly property NodeProxy snap: Scene.node("Scroll-Snap")
    readonly property int current: Math.round(snap.value)
    readonly property int size: 28
    readonly property int gap: 20

    objectName: "pagination"
    visible: row.shown
    clip: true

    Row {
        id: dots
        spacing: marks.gap
        y: (marks.height - height) / 2
        x: {
            if (width <= marks.width)
                return (marks.width - width) / 2
            const centre = marks.current * (marks.size + marks.gap) + marks.size / 2
            return Math.max(marks.width - width, Math.min(0, marks.width / 2 - centre))
        }

        Repeater {
            model: marks.row.childModel
            delegate: Rectangle {
                required property NodeProxy node
                required property int index
                readonly property bool current: index === marks.current
                objectName: node.name
                width: current ? marks.size * 2 : marks.size
                height: marks.size
                radius: height / 2
                visible: node.shown
                color: current ? Theme.accent : "#c4c4c4"
                Behavior on width { NumberAnimation { duration: Theme.slideDuration } }
            }
        }
    }
}
