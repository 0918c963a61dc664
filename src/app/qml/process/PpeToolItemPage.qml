import QtQuick
import Tolmo

// A PPE or tool item page: the check's title, the item's picture and the question naming it.
Card {
    id: card

    required property NodeProxy node
    readonly property NodeProxy image: node.find("contentImage")

    objectName: node.name
    visible: node.shown
    spacing: 48

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
    }
    NodePicture {
        node: card.image
        width: parent.width
        height: Math.min(width / aspect, 360)
    }
    NodeText {
        node: card.node.find("text")
        highlights: true
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 64
    }
}
