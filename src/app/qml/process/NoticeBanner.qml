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
    // The title yields the line to the text when both do not fit (`crowded`): the text says what
    // the step needs, the title only that something is needed, which the sign says too. The frame
    // has the titles of all its notices yield together (`titleYields`); the line then counts as cut.
    readonly property bool crowded: titleText.implicitWidth + 24 + bodyText.implicitWidth > texts.width
    property bool titleYields: crowded
    readonly property bool cut: titleYields || titleText.truncated || bodyText.truncated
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
            visible: node.shown && node.text.length > 0 && !banner.titleYields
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
