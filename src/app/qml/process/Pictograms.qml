import QtQuick
import Tolmo

// The pictograms of an instruction step, in a row that wraps.
Card {
    id: card

    required property NodeProxy node
    readonly property NodeProxy row: node.find("contentToPutPictogram")

    objectName: node.name
    visible: node.shown

    Flow {
        objectName: "contentToPutPictogram"
        width: parent.width
        spacing: 32

        Repeater {
            model: card.row.childModel
            delegate: Rectangle {
                id: tile
                required property NodeProxy node
                objectName: node.name
                width: 272
                height: 272
                radius: 24
                color: Theme.surface
                border.width: 3
                border.color: Theme.line

                NodePicture {
                    anchors.fill: parent
                    anchors.margins: 20
                    node: tile.node.find("pictogramImage")
                }
            }
        }
    }
}
