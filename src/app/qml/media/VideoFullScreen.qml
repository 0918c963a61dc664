pragma ComponentBehavior: Bound
import QtQuick
import Tolmo

// The full-screen frame of a video: the screen turned to landscape, the video area moved into it.
// The canvas stays portrait, so the landscape frame is drawn turned a quarter to the right, as the
// picture of a phone turned to the left.
Item {
    id: full

    readonly property NodeProxy node: Scene.node("videoFullScreen")

    objectName: "videoFullScreen"
    visible: node.shown

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    // Nothing below takes a touch meanwhile.
    MouseArea {
        anchors.fill: parent
    }
    Item {
        id: turned
        anchors.centerIn: parent
        width: full.node.width > 0 ? full.node.width : full.height
        height: full.node.height > 0 ? full.node.height : full.width
        rotation: full.height > full.width ? 90 : 0
        clip: true

        Repeater {
            model: full.node.childModel
            delegate: VideoArea {
                frameNode: full.node
                frameWidth: turned.width
                frameHeight: turned.height
            }
        }
    }
}
