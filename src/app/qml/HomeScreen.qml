import QtQuick
import Tolmo

// The home screen: for now its header, with the greeting and the session's customer.
ScreenCanvas {
    id: screen

    objectName: "Home"
    backdrop: Theme.page

    Rectangle {
        readonly property NodeProxy node: Scene.node("header")
        objectName: "header"
        width: 1440
        height: Math.max(640, headerText.implicitHeight + 2 * Theme.margin + 80)
        visible: node.shown
        color: Theme.accent

        Column {
            id: headerText
            x: Theme.margin
            y: Theme.margin + 80
            width: parent.width - 2 * Theme.margin
            spacing: 28

            Text {
                text: "TOLMO process"
                font.pixelSize: Theme.labelSize
                font.bold: true
                color: Theme.accentText
                opacity: 0.85
            }
            Text {
                readonly property NodeProxy node: Scene.node("textHome")
                objectName: "textHome"
                width: parent.width
                visible: node.shown
                text: node.richText
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.pixelSize: 112
                font.bold: true
                color: Theme.accentText
            }
            Text {
                readonly property NodeProxy node: Scene.node("customerName")
                objectName: "customerName"
                width: parent.width
                visible: node.shown
                text: node.richText
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.bodySize + 8
                color: Theme.accentText
            }
        }
    }
}
