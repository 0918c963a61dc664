import QtQuick
import Tolmo

// The title of a panel of the menu, with its explaining text below when it has one.
Column {
    id: heading

    required property NodeProxy title
    property NodeProxy body: null

    spacing: 24

    NodeText {
        node: heading.title
        width: parent.width
        font.pixelSize: Theme.titleSize
        font.bold: true
        lineHeight: 1.05
    }
    NodeText {
        node: heading.body ? heading.body : heading.title
        width: parent.width
        visible: heading.body !== null && node.shown && node.text.length > 0
        font.pixelSize: Theme.labelSize
        color: Theme.inkSoft
    }
}
