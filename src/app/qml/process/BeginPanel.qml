import QtQuick
import Tolmo

// The begin panel: the process, its equipment and the date of its last change.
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

        // The mark of a run about to start, which starts it as Next does.
        Rectangle {
            id: start
            readonly property NodeProxy node: Scene.node("btStart")
            objectName: "btStart"
            width: 200
            height: 200
            radius: 100
            color: tap.pressed ? Theme.accentDark : Theme.accent
            opacity: node.interactable ? 1 : 0.45
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.Button
            Accessible.name: node.text
            Accessible.onPressAction: node.click()

            MouseArea {
                id: tap
                anchors.fill: parent
                enabled: start.node.shown && start.node.interactable
                onClicked: start.node.click()
            }

            Text {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 10
                text: "\u25B6"
                textFormat: Text.PlainText
                font.pixelSize: 110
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
            title: panel.node.find("titleUpdateDate")
            value: panel.node.find("updateDateReturn")
        }
    }

    // Held by the panel itself, not its content, so that it stays at the foot.
    ScrollCue {
        parent: panel
        flick: panel
        anchors.fill: parent
    }
}
