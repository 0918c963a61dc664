pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The records still on the device, oldest first: each one's process, step, time, evidence files
// and state in the last synchronisation, a refused or failed one marked in the accent colour; below
// them the export for support, whose folder is chosen in the in-panel picker.
Item {
    id: root

    readonly property NodeProxy list: Scene.node("listPending")
    readonly property NodeProxy folderChoice: Scene.node("panelExportFolder")

    HomePanel {
        id: panel
        anchors.fill: parent
        name: "panelPending"
        titleName: "titlePending"
        backName: "btClosePending"

        Flickable {
            id: area
            objectName: "listPending"
            x: 0
            y: panel.contentTop
            width: parent.width
            height: foot.y - y - 24
            contentHeight: items.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: items
                x: Theme.margin
                width: area.width - 2 * Theme.margin
                spacing: 32

                NodeText {
                    node: Scene.node("textPending")
                    width: parent.width
                    font.pixelSize: Theme.labelSize
                    color: Theme.inkSoft
                }
                NodeText {
                    node: Scene.node("noPending")
                    width: parent.width
                    topPadding: 120
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.inkSoft
                }
                Repeater {
                    model: root.list.childModel

                    Rectangle {
                        id: item

                        required property NodeProxy node
                        readonly property bool stuck: {
                            for (const tag of node.tags) {
                                if (tag === "refused" || tag === "failed" || tag === "damaged")
                                    return true
                            }
                            return false
                        }

                        objectName: "pendingItem"
                        width: items.width
                        height: body.implicitHeight + 2 * 44
                        radius: Theme.radius
                        color: Theme.surface
                        border.width: item.stuck ? 5 : 2
                        border.color: item.stuck ? Theme.accent : Theme.line

                        Rectangle {
                            x: 0
                            width: 24
                            height: parent.height
                            radius: Theme.radius
                            color: item.stuck ? Theme.accent : Theme.line
                        }
                        Column {
                            id: body
                            x: 72
                            y: 44
                            width: parent.width - 72 - 48
                            spacing: 12

                            NodeText {
                                node: item.node.find("pendingProcess")
                                width: parent.width
                                font.bold: true
                            }
                            NodeText {
                                node: item.node.find("pendingStep")
                                width: parent.width
                            }
                            Row {
                                width: parent.width
                                spacing: 40
                                NodeText {
                                    node: item.node.find("pendingTime")
                                    font.pixelSize: Theme.labelSize
                                    color: Theme.inkSoft
                                }
                                NodeText {
                                    node: item.node.find("pendingEvidence")
                                    font.pixelSize: Theme.labelSize
                                    color: Theme.inkSoft
                                }
                            }
                            NodeText {
                                node: item.node.find("pendingState")
                                width: parent.width
                                font.pixelSize: Theme.labelSize
                                font.bold: item.stuck
                                color: item.stuck ? Theme.accent : Theme.inkSoft
                            }
                        }
                    }
                }
            }
        }

        Column {
            id: foot
            x: Theme.margin
            y: parent.height - height - 64
            width: parent.width - 2 * Theme.margin
            spacing: 32

            NodeText {
                node: Scene.node("exportStatus")
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: Theme.inkSoft
            }
            ActionButton {
                objectName: "btExportPending"
                node: Scene.node("btExportPending")
                visible: node.shown
                text: Scene.node("textExportPending").text
            }
        }
    }

    // The folder the archive goes to: folders only; the button takes the one shown.
    Item {
        id: choice
        objectName: "panelExportFolder"
        anchors.fill: parent
        visible: Theme.openness(root.folderChoice) > 0
        opacity: Theme.openness(root.folderChoice)

        Rectangle {
            anchors.fill: parent
            color: Theme.page
            MouseArea {
                anchors.fill: parent
            }
        }
        NodeText {
            id: choiceTitle
            node: Scene.node("titleExportFolder")
            x: Theme.margin
            y: 64
            width: close.x - x - 40
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        CloseButton {
            id: close
            objectName: "btCloseExportFolder"
            node: Scene.node("btCloseExportFolder")
            x: parent.width - width - Theme.margin
            y: 40
        }
        NodeText {
            id: choiceText
            node: Scene.node("textExportFolder")
            x: Theme.margin
            y: Math.max(choiceTitle.y + choiceTitle.height, close.y + close.height) + 32
            width: parent.width - 2 * Theme.margin
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
        FilePicker {
            id: picker
            objectName: "exportFolderPicker"
            x: Theme.margin
            y: choiceText.y + choiceText.height + 40
            width: parent.width - 2 * Theme.margin
            height: useHere.y - y - 40
            folders: true
        }
        ActionButton {
            id: useHere
            objectName: "btExportHere"
            x: Theme.margin
            y: parent.height - height - 64
            width: parent.width - 2 * Theme.margin
            node: Scene.node("exportFolder")
            text: Scene.node("textExportHere").text
            onClicked: Scene.type("exportFolder", decodeURIComponent(String(picker.folder).replace(/^file:\/\//, "")))
        }
    }
}
