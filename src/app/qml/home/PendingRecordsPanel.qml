pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The runs still on the device, oldest first: each one's process, start, steps, evidence files and
// state in the last synchronisation, a refused or failed one marked in the accent colour; those the
// platform took under their own header; below them the export for support, whose folder is chosen
// in the in-panel picker.
Item {
    id: root

    // A row's label: its text as written, wrapped, as a node's label shows it.
    component RowText: Text {
        visible: text.length > 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Theme.bodySize
        lineHeight: 1.15
        color: Theme.ink
    }

    readonly property NodeProxy list: Scene.node("listPending")
    readonly property NodeProxy folderChoice: Scene.node("panelExportFolder")

    HomePanel {
        id: panel
        anchors.fill: parent
        name: "panelPending"
        titleName: "titlePending"
        backName: "btClosePending"

        NodeText {
            id: intro
            node: Scene.node("textPending")
            x: Theme.margin
            y: panel.contentTop
            width: parent.width - 2 * Theme.margin
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
        NodeText {
            node: Scene.node("noPending")
            x: Theme.margin
            y: area.y
            width: parent.width - 2 * Theme.margin
            topPadding: 120
            horizontalAlignment: Text.AlignHCenter
            color: Theme.inkSoft
        }

        // Thousands of records: the view makes items only for the rows in sight.
        ListView {
            id: area
            objectName: "listPending"
            x: 0
            y: intro.visible ? intro.y + intro.height + 32 : panel.contentTop
            width: parent.width
            height: foot.y - y - 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            spacing: 32
            reuseItems: true
            model: root.list.rowModel

            ScrollIndicator.vertical: ScrollIndicator {}

            bottomMargin: 48

            // A run's row; the runs the platform took follow under a header row.
            delegate: Item {
                id: item

                required property var texts
                required property list<string> tags
                readonly property bool header: item.tags.includes("header")
                readonly property bool stuck: item.tags.includes("refused") || item.tags.includes("failed")
                                              || item.tags.includes("damaged")

                objectName: "pendingItem"
                x: Theme.margin
                width: area.width - 2 * Theme.margin
                height: item.header ? heading.implicitHeight + 32 : body.implicitHeight + 2 * 44

                Text {
                    id: heading
                    objectName: "pendingHeader"
                    visible: item.header
                    y: 32
                    width: parent.width
                    text: item.texts.pendingHeader ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.labelSize
                    font.bold: true
                    color: Theme.inkSoft
                }
                Rectangle {
                    visible: !item.header
                    anchors.fill: parent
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

                        RowText {
                            objectName: "pendingProcess"
                            text: item.texts.pendingProcess ?? ""
                            width: parent.width
                            font.bold: true
                        }
                        RowText {
                            objectName: "pendingTime"
                            text: item.texts.pendingTime ?? ""
                            width: parent.width
                            font.pixelSize: Theme.labelSize
                            color: Theme.inkSoft
                        }
                        Flow {
                            width: parent.width
                            spacing: 40
                            RowText {
                                objectName: "pendingSteps"
                                text: item.texts.pendingSteps ?? ""
                                width: Math.min(implicitWidth, parent.width)
                                font.pixelSize: Theme.labelSize
                                color: Theme.inkSoft
                            }
                            RowText {
                                objectName: "pendingEvidence"
                                text: item.texts.pendingEvidence ?? ""
                                width: Math.min(implicitWidth, parent.width)
                                font.pixelSize: Theme.labelSize
                                color: Theme.inkSoft
                            }
                        }
                        RowText {
                            objectName: "pendingState"
                            text: item.texts.pendingState ?? ""
                            width: parent.width
                            font.pixelSize: Theme.labelSize
                            font.bold: item.stuck
                            color: item.stuck ? Theme.accent : Theme.inkSoft
                        }
                    }
                }
            }
        }

        ScrollCue {
            objectName: "pendingCue"
            x: area.x
            y: area.y
            width: area.width
            height: area.height
            flick: area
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
