import QtQuick
import QtQuick.Controls.Material
import Tolmo

// An equipment found by name: its name, and a tap that opens its panel.
Button {
    id: item

    required property NodeProxy node
    readonly property NodeProxy title: node.find("titleEquip")

    objectName: node.name
    visible: node.shown
    width: node.width * node.scale
    // A row for a gloved finger, drawn to its full height.
    implicitHeight: Math.max(node.height * node.scale, implicitContentHeight + topPadding + bottomPadding,
                             Theme.target(0))
    topInset: 0
    bottomInset: 0
    enabled: node.interactable
    Accessible.name: title.text
    onClicked: node.click()

    leftPadding: 40
    rightPadding: 40
    topPadding: 32
    bottomPadding: 32

    contentItem: Row {
        spacing: 40

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            height: 120
            radius: 60
            color: Theme.accentSoft

            Text {
                anchors.centerIn: parent
                text: "\u2699"
                textFormat: Text.PlainText
                font.pixelSize: 72
                color: Theme.accent
            }
        }
        NodeText {
            node: item.title
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 120 - 96 - 2 * parent.spacing
            font.bold: true
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 96
            ChevronIcon {
                anchors.centerIn: parent
                color: Theme.accent
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: item.down ? Theme.accentSoft : Theme.surface
        border.width: 3
        border.color: Theme.line
    }
}
