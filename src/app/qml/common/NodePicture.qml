import QtQuick
import Tolmo

// A node's picture, fitted inside the item with its proportions kept; a plain frame with a mark
// while the node has no picture (a media file that was missing or could not be read).
Image {
    id: picture

    required property NodeProxy node
    // Width over height of the picture, for callers that size the item to it.
    readonly property real aspect: node.pictureWidth > 0 && node.pictureHeight > 0
                                   ? node.pictureWidth / node.pictureHeight : 4 / 3

    objectName: node.name
    source: node.picture
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
    cache: false

    Rectangle {
        anchors.fill: parent
        visible: picture.status !== Image.Ready
        radius: 24
        color: "#e4e4e4"
        border.width: 4
        border.color: Theme.line

        Text {
            anchors.centerIn: parent
            text: "\u2715"
            textFormat: Text.PlainText
            font.pixelSize: Math.max(24, Math.min(parent.width, parent.height) * 0.3)
            color: "#9a9a9a"
        }
    }
}
