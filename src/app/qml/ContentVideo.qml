import QtQuick
import Tolmo

// A video content: a title and the place of its player (the player itself comes with the media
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
    Rectangle {
        readonly property NodeProxy player: card.node.find("player")
        objectName: "player"
        width: parent.width
        height: width * 9 / 16
        radius: 24
        color: "#202020"

        Rectangle {
            anchors.centerIn: parent
            width: 200
            height: 200
            radius: 100
            color: "#40ffffff"

            Text {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 10
                text: "\u25B6"
                font.pixelSize: 100
                color: Theme.accentText
            }
        }
    }
}
