import QtQuick
import QtQuick.Controls.Material
import Tolmo

// An entry of the process menu: a large row with its title and text.
Button {
    id: entry

    required property string name
    readonly property NodeProxy node: Scene.node(name)
    readonly property NodeProxy title: Scene.node(name + "Title")
    readonly property NodeProxy body: Scene.node(name + "Text")

    objectName: name
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(Theme.target(180), implicitContentHeight + topPadding + bottomPadding)
    visible: node.shown
    enabled: node.interactable
    Accessible.name: title.text
    onClicked: node.click()

    contentItem: Column {
        spacing: 8

        NodeText {
            node: entry.title
            width: parent.width
            font.bold: true
        }
        NodeText {
            node: entry.body
            width: parent.width
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
    }
    leftPadding: 48
    rightPadding: 48
    topPadding: 40
    bottomPadding: 40
    background: Rectangle {
        radius: Theme.radius
        color: entry.down ? Theme.accentSoft : Theme.surface
        border.width: 3
        border.color: Theme.line
    }
}
