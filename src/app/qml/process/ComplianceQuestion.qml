import QtQuick
import Tolmo

// The anomaly question: its title and, beside it, the yes and no answers, in one row so that it
// takes little of the answer area.
Card {
    id: card

    required property NodeProxy node

    objectName: node.name
    visible: node.shown
    color: Theme.accentSoft
    border.color: Theme.accent
    padding: 32

    Row {
        width: parent.width
        spacing: 32

        WidgetTitle {
            id: title
            node: card.node.find("title")
            width: (parent.width - parent.spacing) * 0.36
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 52
        }
        YesNoRow {
            node: card.node
            width: parent.width - title.width - parent.spacing
            spacing: 32
        }
    }
}
