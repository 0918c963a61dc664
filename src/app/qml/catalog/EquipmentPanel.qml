import QtQuick
import QtQuick.Controls.Material
import Tolmo

// An equipment: its name, its photo fitted into the frame (or the placeholder when it has none or
// it did not arrive), and the button that lists its processes.
HomePanel {
    id: panel

    readonly property NodeProxy frame: Scene.node("frameEquip")
    readonly property NodeProxy image: Scene.node("imageEquip")
    readonly property NodeProxy placeholder: Scene.node("noImageEquip")

    name: "panelEquipmentResult"
    titleName: "titleEquipResult"
    backName: "btCloseEquipment"

    Flickable {
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        height: parent.height - y
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: content
            width: parent.width
            spacing: 40

            InfoPair {
                width: parent.width
                title: Scene.node("nameEquipResult")
                value: Scene.node("nameEquip")
            }
            NodeText {
                node: Scene.node("imageEquipResult")
                width: parent.width
                font.pixelSize: Theme.labelSize
                font.bold: true
                color: Theme.accent
            }
            Rectangle {
                objectName: "frameEquip"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, panel.frame.width)
                height: panel.frame.height * width / Math.max(1, panel.frame.width)
                radius: Theme.radius
                color: Theme.surface
                border.width: 3
                border.color: Theme.line
                clip: true

                NodePicture {
                    node: panel.image
                    anchors.centerIn: parent
                    visible: panel.image.shown
                    width: panel.image.width * parent.width / Math.max(1, panel.frame.width)
                    height: panel.image.height * parent.width / Math.max(1, panel.frame.width)
                }
                // No photo: a picture sign and a cross.
                Item {
                    objectName: "noImageEquip"
                    anchors.centerIn: parent
                    visible: panel.placeholder.shown
                    width: parent.width
                    height: parent.height

                    Rectangle {
                        anchors.centerIn: parent
                        width: 220
                        height: 170
                        radius: 20
                        color: "transparent"
                        border.width: 10
                        border.color: Theme.outline

                        Text {
                            anchors.centerIn: parent
                            text: "\u2715"
                            textFormat: Text.PlainText
                            font.pixelSize: 110
                            color: Theme.outline
                        }
                    }
                }
            }
            ActionButton {
                objectName: "btEquipSearch"
                node: Scene.node("btEquipSearch")
                text: node.text
            }
        }
    }
}
