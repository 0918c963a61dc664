pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A general step panel: the widgets of its container in one column, scrolling when they are long.
// The container is named by the engine (page and step), which is the column's objectName; the cue
// says when more lies below.
Item {
    id: panel

    required property NodeProxy node

    Flickable {
        id: flick

        objectName: panel.node.name
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 48
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column
            x: Theme.margin
            y: 48
            width: flick.width - 2 * Theme.margin

            Repeater {
                model: panel.node.childModel
                delegate: Column {
                    id: box
                    required property NodeProxy node
                    objectName: node.name
                    width: column.width
                    spacing: 40

                    Repeater {
                        model: box.node.childModel
                        delegate: StepWidget {
                            width: column.width
                        }
                    }
                }
            }
        }
    }

    ScrollCue {
        id: cue
        flick: flick
        anchors.fill: parent
    }
}
