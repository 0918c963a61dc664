import QtQuick
import Tolmo

// A label bound to a node: its rich text, wrapped, shown while the node is shown and says something.
Text {
    required property NodeProxy node

    objectName: node.name
    visible: node.shown && node.text.length > 0
    text: node.richText
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    font.pixelSize: Theme.bodySize
    lineHeight: 1.15
    color: Theme.ink
}
