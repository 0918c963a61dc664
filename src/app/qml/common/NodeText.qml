import QtQuick
import Tolmo

// A label bound to a node: its text, wrapped, shown while the node is shown and says something.
// Texts come from outside (the platform, the link, saved files) and are shown as written; a label
// with `highlights` reads the module's highlight tags in its text and nothing else.
Text {
    required property NodeProxy node
    property bool highlights: false

    objectName: node.name
    visible: node.shown && node.text.length > 0
    text: highlights ? node.styledText : node.text
    textFormat: highlights ? Text.StyledText : Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: Theme.bodySize
    lineHeight: 1.15
    color: Theme.ink
}
