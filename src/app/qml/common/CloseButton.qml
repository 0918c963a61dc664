import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A round close button bound to a node.
Button {
    id: control

    property NodeProxy node

    width: Theme.target(152)
    height: width
    enabled: node ? node.interactable && node.shown : false
    Accessible.name: Scene.labels.close
    onClicked: if (node) node.click()

    contentItem: Item {
        Repeater {
            model: [45, -45]
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: parent ? parent.width * 0.6 : 0
                height: 10
                radius: 5
                rotation: modelData
                color: Theme.ink
            }
        }
    }

    background: Rectangle {
        radius: width / 2
        color: control.down ? "#dddddd" : "#f0f0f0"
        border.width: 4
        border.color: Theme.outline
    }

    FocusRing {
        target: control.background
        shown: control.visualFocus
    }
}
