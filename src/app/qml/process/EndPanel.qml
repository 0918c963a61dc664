import QtQuick
import Tolmo

// The end panel: the process, its equipment, the time the run took and the way home.
Flickable {
    id: panel

    required property NodeProxy node

    objectName: node.name
    contentHeight: card.height + 2 * 48
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Card {
        id: card
        x: Theme.margin
        y: 48
        width: panel.width - 2 * Theme.margin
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
        ActionButton {
            objectName: "btEndHome"
            node: Scene.node("btEndHome")
            width: parent.width
            visible: node.shown
            text: node.text
        }
    }

    // Held by the panel itself, not its content, so that it stays at the foot.
    ScrollCue {
        parent: panel
        flick: panel
        anchors.fill: parent
    }
}
