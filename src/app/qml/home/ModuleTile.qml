import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A module of the suite on the modules panel: its title and what it does; a tap launches it.
Button {
    id: tile

    required property NodeProxy node
    readonly property string labels: node.name.charAt(0).toUpperCase() + node.name.slice(1)
    readonly property NodeProxy title: node.find("title" + labels)
    readonly property NodeProxy body: node.find("text" + labels)

    objectName: node.name
    visible: node.shown
    enabled: node.interactable
    implicitHeight: Math.max(Theme.target(220), implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: title.text
    onClicked: node.click()

    leftPadding: 48
    rightPadding: 48
    topPadding: 44
    bottomPadding: 44

    contentItem: Row {
        spacing: 40

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 128
            height: 128
            radius: 32
            color: Theme.accent

            Text {
                anchors.centerIn: parent
                // The module's own word after "TOLMO", as its mark.
                text: tile.title.text.replace(/^TOLMO\s*/, "").charAt(0).toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 72
                font.bold: true
                color: Theme.accentText
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 128 - parent.spacing
            spacing: 8

            NodeText {
                node: tile.title
                width: parent.width
                font.bold: true
            }
            NodeText {
                node: tile.body
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: Theme.inkSoft
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: tile.down ? Theme.accentSoft : Theme.surface
        border.width: 3
        border.color: Theme.line
    }
}
