pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A general step panel: the widgets of its container in one column, scrolling when they are long,
// and the step's answers (yes/no, the value, the anomaly question) in a fixed area at its foot, in
// sight whatever the length of the texts above. The container is named by the engine (page and
// step), which is the box's objectName; the cue says when more of the texts lies below.
Item {
    id: panel

    required property NodeProxy node

    Repeater {
        model: panel.node.childModel
        delegate: Item {
            id: box

            required property NodeProxy node

            objectName: node.name
            width: panel.width
            height: panel.height

            Flickable {
                id: flick

                objectName: panel.node.name
                width: parent.width
                height: answers.visible ? answers.y : parent.height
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
                    spacing: 40

                    Repeater {
                        model: box.node.childModel
                        delegate: StepWidget {
                            width: column.width
                        }
                    }
                }
            }

            ScrollCue {
                flick: flick
                width: flick.width
                height: flick.height
            }

            // The answers: over the page's colour, a line apart from the texts that scroll above.
            Rectangle {
                id: answers

                objectName: "answers"
                y: parent.height - height
                width: parent.width
                height: answerColumn.implicitHeight + 2 * 32
                visible: answerColumn.implicitHeight > 0
                color: Theme.page

                Rectangle {
                    width: parent.width
                    height: 3
                    color: Theme.line
                }

                Column {
                    id: answerColumn
                    x: Theme.margin
                    y: 32
                    width: parent.width - 2 * Theme.margin
                    spacing: 32

                    Repeater {
                        model: box.node.childModel
                        delegate: StepWidget {
                            width: answerColumn.width
                            answers: true
                        }
                    }
                }
            }
        }
    }
}
