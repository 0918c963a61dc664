import QtQuick
import Tolmo

// A panel that opens over the home screen: a shade, and a card with its title, its close button
// and its content. A tap on the shade taps `shadeName` when one is given.
Item {
    id: overlay

    required property string name
    property string titleName
    property string closeName
    property string shadeName
    property real cardWidth: 1300
    default property alias content: body.data
    readonly property NodeProxy node: Scene.node(name)
    readonly property real openness: Theme.openness(node)
    // The most height the content may take for the card, centred, to stay clear of the icon bar.
    readonly property real bodyRoom: height - 2 * 80 - 2 * 240 - titleText.height - column.spacing

    objectName: name
    visible: openness > 0

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        opacity: overlay.openness

        MouseArea {
            anchors.fill: parent
            onClicked: if (overlay.shadeName.length > 0) Scene.click(overlay.shadeName)
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: overlay.cardWidth
        height: column.implicitHeight + 2 * 80
        radius: Theme.radius
        color: Theme.surface
        opacity: overlay.openness
        scale: 0.92 + 0.08 * overlay.openness

        // Taps on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column
            x: 80
            y: 80
            width: parent.width - 160
            spacing: 48

            NodeText {
                id: titleText
                node: Scene.node(overlay.titleName)
                width: parent.width
                rightPadding: close.visible ? close.width : 0
                font.pixelSize: Theme.titleSize
                font.bold: true
                lineHeight: 1.05
            }
            // One item, which sets its own height (long content scrolls inside it).
            Item {
                id: body
                width: parent.width
                height: children.length > 0 ? children[0].height : 0
            }
        }

        CloseButton {
            id: close
            objectName: overlay.closeName
            visible: overlay.closeName.length > 0
            node: overlay.closeName.length > 0 ? Scene.node(overlay.closeName) : null
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 40
        }
    }
}
