import QtQuick
import Tolmo

// The end panel: the process, its equipment and the time the run took, scrolling when long, and
// the way home fixed at its foot.
Item {
    id: panel

    required property NodeProxy node
    readonly property NodeProxy home: Scene.node("btEndHome")

    objectName: node.name

    Flickable {
        id: flick

        width: parent.width
        height: answers.visible ? answers.y : parent.height
        contentHeight: card.height + 2 * 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Card {
            id: card
            x: Theme.margin
            y: 48
            width: flick.width - 2 * Theme.margin
            padding: 80
            spacing: 72

            // The mark of a finished run.
            Rectangle {
                width: 200
                height: 200
                radius: 100
                color: "#2e7d32"
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    anchors.centerIn: parent
                    text: "\u2713"
                    textFormat: Text.PlainText
                    font.pixelSize: 120
                    font.bold: true
                    color: Theme.accentText
                }
            }
            InfoPair {
                width: parent.width
                title: panel.node.find("titleProcessName")
                value: panel.node.find("processNameReturn")
            }
            InfoPair {
                width: parent.width
                title: panel.node.find("titleEquipName")
                value: panel.node.find("equipNameReturn")
            }
            InfoPair {
                width: parent.width
                title: panel.node.find("titleTime")
                value: panel.node.find("timeReturn")
            }
        }
    }

    ScrollCue {
        flick: flick
        width: flick.width
        height: flick.height
    }

    Rectangle {
        id: answers

        objectName: "answers"
        y: parent.height - height
        width: parent.width
        height: homeButton.height + 2 * 32
        visible: panel.home.shown
        color: Theme.page

        Rectangle {
            width: parent.width
            height: 3
            color: Theme.line
        }

        ActionButton {
            id: homeButton
            objectName: "btEndHome"
            node: panel.home
            x: Theme.margin
            y: 32
            width: parent.width - 2 * Theme.margin
            text: node.text
        }
    }
}
