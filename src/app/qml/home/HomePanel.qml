import QtQuick
import Tolmo

// A panel of the home screen that the close-all action closes: its title with the way back, and
// its content below. It fades and rises in with its node's opening clip.
Item {
    id: panel

    required property string name
    property string titleName
    property string backName
    property int titleSize: Theme.titleSize
    default property alias content: body.data
    readonly property NodeProxy node: Scene.node(name)
    readonly property real openness: Theme.openness(node)
    readonly property real contentTop: titleRow.height

    objectName: name
    visible: openness > 0
    opacity: openness
    transform: Translate { y: (1 - panel.openness) * 60 }

    // Taps on the panel stay on it.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    Item {
        id: titleRow
        x: Theme.margin
        width: parent.width - 2 * Theme.margin
        height: Math.max(200, title.implicitHeight + 48)
        z: 1

        BackButton {
            id: back
            anchors.verticalCenter: parent.verticalCenter
            visible: panel.backName.length > 0
            node: panel.backName.length > 0 ? Scene.node(panel.backName) : null
        }
        NodeText {
            id: title
            node: Scene.node(panel.titleName)
            anchors.verticalCenter: parent.verticalCenter
            x: back.visible ? back.width + 40 : 0
            width: parent.width - x
            font.pixelSize: panel.titleSize
            font.bold: true
            lineHeight: 1.05
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
