pragma ComponentBehavior: Bound
import QtQuick
import Tolmo

// A video content: its title and its player. The player's frame holds the video area with its
// strip of controls below the picture, except in full screen, when the area is drawn by the
// full-screen frame; a video that cannot be played says so.
Card {
    id: card

    required property NodeProxy node
    readonly property NodeProxy playerNode: node.find("player")
    readonly property NodeProxy error: node.find("videoError")

    objectName: node.name
    visible: node.shown

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
    }
    Rectangle {
        id: frame
        objectName: "player"
        // The picture, and below it the strip of controls (VideoArea's barHeight).
        readonly property real pictureHeight: card.playerNode.width > 0
                                              ? width * card.playerNode.height / card.playerNode.width : width * 9 / 16
        width: parent.width
        height: pictureHeight + Theme.target(90) + Theme.target(110) + 24
        radius: 24
        color: "#101010"
        clip: true

        Repeater {
            model: card.playerNode.childModel
            // By its file: the Loader of Qt 6.4 cannot create an inline component of a bound file.
            delegate: Loader {
                id: slot
                required property NodeProxy node
                active: node.name === "videoArea"
                Component.onCompleted: setSource("VideoArea.qml", {
                    node: slot.node,
                    frameNode: Qt.binding(() => card.playerNode),
                    frameWidth: Qt.binding(() => frame.width),
                    frameHeight: Qt.binding(() => frame.pictureHeight),
                    stripBelow: true
                })
            }
        }
        Text {
            objectName: "videoError"
            anchors.horizontalCenter: parent.horizontalCenter
            y: (frame.pictureHeight - height) / 2
            width: parent.width - 96
            visible: card.error.shown
            text: card.error.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.bodySize
            color: Theme.accentText
        }
    }
}
