import QtQuick
import QtQuick.Controls.Material
import Tolmo

// An entry of the settings menu: its title and text; the entries that do something carry a
// chevron, the others only inform.
Button {
    id: control

    required property string entry
    readonly property NodeProxy node: Scene.node("btMenu" + entry)
    readonly property NodeProxy title: Scene.node("titleMenu" + entry)
    readonly property NodeProxy body: Scene.node("textMenu" + entry)

    objectName: "btMenu" + entry
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(Theme.target(168), implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    visible: node.shown
    enabled: node.interactable
    Accessible.name: title.text
    onClicked: node.click()

    leftPadding: 48
    rightPadding: 40
    topPadding: 36
    bottomPadding: 36

    contentItem: Row {
        spacing: 32

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 64 - parent.spacing
            spacing: 8

            NodeText {
                node: control.title
                width: parent.width
                font.bold: true
            }
            NodeText {
                node: control.body
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: Theme.inkSoft
            }
        }
        ChevronIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.node.interactable
            color: Theme.accent
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: control.down ? Theme.accentSoft : (control.node.interactable ? Theme.surface : Theme.page)
        border.width: control.node.interactable ? 3 : 0
        border.color: Theme.line
    }
}
