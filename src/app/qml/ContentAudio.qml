import QtQuick
import Tolmo

// An audio content: a title and the place of its player (the player itself comes with the media
// players).
Card {
    id: card

    required property NodeProxy node

    objectName: node.name
    visible: node.shown

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
    }
    Row {
        objectName: "audioPlayer"
        width: parent.width
        height: 160
        spacing: 40

        Rectangle {
            width: 160
            height: 160
            radius: 80
            color: Theme.accent

            Text {
                anchors.centerIn: parent
                text: "\u266A"
                font.pixelSize: 96
                color: Theme.accentText
            }
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 200
            height: 20
            radius: 10
            color: Theme.line
        }
    }
}
