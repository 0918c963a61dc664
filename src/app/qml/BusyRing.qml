import QtQuick
import Tolmo

// The busy sign: a ring with a dot that turns while it shows, drawn by every scene graph back end.
Rectangle {
    id: ring

    implicitWidth: 96
    implicitHeight: 96
    radius: width / 2
    color: "transparent"
    border.color: Theme.line
    border.width: width / 8

    Item {
        anchors.fill: parent

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible
        }
        Rectangle {
            x: (parent.width - width) / 2
            width: ring.width / 4
            height: width
            radius: width / 2
            color: Theme.accent
        }
    }
}
