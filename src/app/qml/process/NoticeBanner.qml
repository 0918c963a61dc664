import QtQuick
import Tolmo

// A notice over Back and Next that says what the step still needs: a sign, a title and a text,
// and room for an action on the right. Shown while its node is active.
Rectangle {
    id: banner

    required property NodeProxy node
    required property NodeProxy title
    required property NodeProxy body
    property string sign: "!"
    default property alias action: actionSlot.data

    objectName: node.name
    visible: node.shown
    height: Math.max(texts.implicitHeight, actionSlot.height, 96) + 2 * 28
    radius: Theme.radius
    color: "#fff4d6"
    border.width: 5
    border.color: "#e0a100"

    Rectangle {
        id: signMark
        x: 32
        anchors.verticalCenter: parent.verticalCenter
        width: 96
        height: 96
        radius: 48
        color: "#e0a100"

        Text {
            anchors.centerIn: parent
            text: banner.sign
            textFormat: Text.PlainText
            font.pixelSize: 64
            font.bold: true
            color: Theme.accentText
        }
    }
    Column {
        id: texts
        x: signMark.x + signMark.width + 36
        anchors.verticalCenter: parent.verticalCenter
        width: actionSlot.x - x - 32
        spacing: 8

        NodeText {
            node: banner.title
            width: parent.width
            font.pixelSize: Theme.labelSize
            font.bold: true
        }
        NodeText {
            node: banner.body
            width: parent.width
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
    }
    Item {
        id: actionSlot
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.verticalCenter: parent.verticalCenter
        width: children.length > 0 ? children[0].width : 0
        height: children.length > 0 ? children[0].height : 0
    }
}
