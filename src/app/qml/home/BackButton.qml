import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A round back button bound to a node: the way back from a home panel to the activities.
Button {
    id: control

    property NodeProxy node

    objectName: node ? node.name : ""
    width: Theme.target(152)
    height: width
    enabled: node ? node.interactable && node.shown : false
    Accessible.name: Scene.labels.back
    onClicked: if (node) node.click()

    contentItem: Item {
        ChevronIcon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: -6
            pointsLeft: true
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
