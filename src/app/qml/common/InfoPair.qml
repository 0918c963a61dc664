import QtQuick
import Tolmo

// A title over its value, as the begin and end panels show them.
Column {
    required property NodeProxy title
    required property NodeProxy value

    spacing: 12

    NodeText {
        node: parent.title
        width: parent.width
        font.pixelSize: Theme.labelSize
        font.bold: true
        color: Theme.accent
    }
    NodeText {
        node: parent.value
        width: parent.width
        font.pixelSize: 68
        font.bold: true
    }
}
