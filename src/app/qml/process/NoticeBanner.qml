import QtQuick
import Tolmo

// A notice over Back and Next that says what the step still needs, on one line: a sign, the title
// and the text, elided, and room for an action on the right. Shown while its node is active; the
// notices hold it in one frame, whose tap shows the texts in full when one is cut (`cut`).
Item {
    id: banner

    required property NodeProxy node
    required property NodeProxy title
    required property NodeProxy body
    property string sign: "!"
    default property alias action: actionSlot.data
    readonly property bool cut: titleText.truncated || bodyText.truncated
    readonly property var entry: [title.text, body.text]

    objectName: node.name
    visible: node.shown
    height: Math.max(112, actionSlot.height)

    Rectangle {
        id: signMark
        x: 32
        anchors.verticalCenter: parent.verticalCenter
        width: 72
        height: 72
        radius: 36
        color: "#e0a100"

        Text {
            anchors.centerIn: parent
            text: banner.sign
            textFormat: Text.PlainText
            font.pixelSize: 50
            font.bold: true
            color: Theme.accentText
        }
    }
    Item {
        id: texts
        x: signMark.x + signMark.width + 28
        width: (actionSlot.width > 0 ? actionSlot.x : banner.width) - x - 32
        height: parent.height

        NodeText {
            id: titleText
            node: banner.title
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, texts.width * 0.7)
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: Theme.labelSize
            font.bold: true
        }
        NodeText {
            id: bodyText
            node: banner.body
            x: titleText.visible ? titleText.width + 24 : 0
            anchors.verticalCenter: parent.verticalCenter
            width: texts.width - x
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
    }
    Item {
        id: actionSlot
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: children.length > 0 ? children[0].width : 0
        height: children.length > 0 ? children[0].height : 0
    }
}
