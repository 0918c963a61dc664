import QtQuick
import Tolmo

// The message panel: a title and a rich text on a card over the screen, with its close button.
Item {
    id: modal

    readonly property NodeProxy node: Scene.node("panelModal")
    readonly property real openness: Theme.openness(node)

    objectName: "panelModal"
    visible: openness > 0

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        opacity: modal.openness

        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 1264
        height: content.implicitHeight + 2 * 88
        radius: Theme.radius
        color: Theme.surface
        opacity: modal.openness
        scale: 0.92 + 0.08 * modal.openness

        Column {
            id: content
            x: 88
            y: 88
            width: parent.width - 2 * 88
            spacing: 44

            NodeText {
                node: Scene.node("titleProblem")
                width: parent.width
                rightPadding: close.width
                font.pixelSize: Theme.titleSize
                font.bold: true
                lineHeight: 1.1
            }
            Flickable {
                width: parent.width
                height: Math.min(body.implicitHeight, 1500)
                contentHeight: body.implicitHeight
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                NodeText {
                    id: body
                    node: Scene.node("textProblem")
                    highlights: true
                    width: parent.width
                    lineHeight: 1.25
                    color: Theme.inkSoft
                }
            }
        }

        CloseButton {
            id: close
            objectName: "btCloseModal"
            node: Scene.node("btCloseModal")
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 40
        }
    }
}
