import QtQuick
import Tolmo

// A picture shown full screen, sized as the engine fitted it, with its close button.
Item {
    id: full

    readonly property NodeProxy node: Scene.node("panelFullImage")
    readonly property NodeProxy image: Scene.node("imageFull")
    readonly property real openness: Theme.openness(node)

    objectName: "panelFullImage"
    visible: openness > 0
    opacity: openness

    Rectangle {
        anchors.fill: parent
        color: "#000000"

        MouseArea {
            anchors.fill: parent
        }
    }

    NodePicture {
        node: full.image
        anchors.centerIn: parent
        width: full.image.width > 0 ? full.image.width : full.width
        height: full.image.height > 0 ? full.image.height : full.height
        scale: 0.9 + 0.1 * full.openness
    }

    CloseButton {
        objectName: "btCloseImageFull"
        node: Scene.node("btCloseImageFull")
        x: parent.width - width - Theme.margin
        y: Theme.margin
    }
}
