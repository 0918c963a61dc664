import QtQuick
import QtQuick.Controls.Material
import Tolmo

// One kind of code of the code dialog, as a large radio row: chosen while its mark node shows.
Button {
    id: option

    required property NodeProxy node
    required property NodeProxy label
    required property NodeProxy mark

    objectName: node.name
    implicitHeight: Math.max(Theme.target(152), implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    enabled: node.interactable
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.name: label.text
    Accessible.checked: mark.shown
    onClicked: node.click()

    contentItem: Row {
        spacing: 28

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.surface
            border.width: 6
            border.color: option.mark.shown ? Theme.accent : Theme.outline

            Rectangle {
                objectName: option.mark.name
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                visible: option.mark.shown
                color: Theme.accent
            }
        }
        NodeText {
            node: option.label
            anchors.verticalCenter: parent.verticalCenter
            width: option.availableWidth - 100
            font.pixelSize: Theme.bodySize
            font.bold: option.mark.shown
        }
    }
    leftPadding: 32
    rightPadding: 32
    background: Rectangle {
        radius: Theme.radius
        color: option.down ? Theme.accentSoft : Theme.surface
        border.width: option.mark.shown ? 5 : 3
        border.color: option.mark.shown ? Theme.accent : Theme.line
    }
}
