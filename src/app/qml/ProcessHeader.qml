import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The process screen's header: the module's name, the header label with the process name, the
// step title, and the menu button with its highlight.
Rectangle {
    id: header

    readonly property NodeProxy node: Scene.node("header")
    readonly property NodeProxy menu: Scene.node("btMenu")
    readonly property NodeProxy focusMark: Scene.node("menuFocus")

    objectName: "header"
    height: Math.max(300, texts.implicitHeight + 2 * 64)
    visible: node.shown
    // Fades out when the process is left.
    opacity: Theme.openness(node)
    color: Theme.accent

    Column {
        id: texts
        x: Theme.margin
        y: (header.height - implicitHeight) / 2
        width: menuButton.x - x - 40
        spacing: 16

        NodeText {
            node: Scene.node("titleHome")
            width: parent.width
            font.pixelSize: Theme.labelSize
            font.bold: true
            color: Theme.accentText
            opacity: 0.85
        }
        Text {
            readonly property NodeProxy label: Scene.node("startProcess")
            readonly property NodeProxy name: Scene.node("nameProcess")
            objectName: "startProcess"
            width: parent.width
            visible: label.shown && (label.text.length > 0 || name.text.length > 0)
            text: label.text + (label.text.length > 0 && name.text.length > 0 ? " " : "") + name.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.labelSize + 4
            color: Theme.accentText
        }
        NodeText {
            node: Scene.node("titleStepName")
            width: parent.width
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: Theme.titleSize
            font.bold: true
            lineHeight: 1.05
            color: Theme.accentText
        }
    }

    Button {
        id: menuButton
        objectName: "btMenu"
        x: parent.width - Theme.margin - width + 24
        y: Math.min(48, (header.height - height) / 2)
        width: Theme.target(160)
        height: width
        visible: header.menu.shown
        enabled: header.menu.interactable
        Accessible.name: Scene.labels.menu
        onClicked: header.menu.click()

        contentItem: Text {
            text: "\u2630"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 88
            color: Theme.accentText
        }
        background: Rectangle {
            radius: width / 2
            color: menuButton.down ? Theme.accentDark : "transparent"
            border.width: 5
            border.color: "#80ffffff"
        }

        // The menu has something for this step (evidence or help).
        Rectangle {
            objectName: "menuFocus"
            x: parent.width - width + 6
            y: -6
            width: 52
            height: 52
            radius: 26
            visible: header.focusMark.shown
            color: "#ffd54a"
            border.width: 6
            border.color: Theme.accent
        }
    }
}
