import QtQuick
import Tolmo

// An error mark of a search dialog: the warning sign and the text of its child.
Row {
    id: mark

    required property NodeProxy node
    required property NodeProxy label

    objectName: node.name
    visible: node.shown
    spacing: 24

    Text {
        text: "\u26A0"
        textFormat: Text.PlainText
        font.pixelSize: Theme.bodySize
        color: Theme.accent
    }
    NodeText {
        node: mark.label
        width: mark.width - 100
        font.pixelSize: Theme.labelSize
        color: Theme.accent
        font.bold: true
    }
}
