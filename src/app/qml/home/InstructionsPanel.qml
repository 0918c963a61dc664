pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The usage instructions: what each icon of the bar does, and the check box that keeps them from
// opening by themselves at the next start. The entries take the height the window gives and scroll
// beyond it, with a cue while more lies below; the check box stays in sight.
OverlayCard {
    id: panel

    readonly property NodeProxy ticked: Scene.node("checkInstructionOn")

    name: "panelInstructions"
    titleName: "titleInstruction"
    closeName: "btCloseInstructions"
    shadeName: "btCloseAll"

    Column {
        width: parent.width
        height: implicitHeight
        spacing: 44

        Item {
            width: parent.width
            height: Math.min(content.implicitHeight, Math.max(600, panel.bodyRoom - check.height - parent.spacing))

            Flickable {
                id: flick
                anchors.fill: parent
                contentHeight: content.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: contentHeight > height

                ScrollIndicator.vertical: ScrollIndicator {}

                Column {
                    id: content
                    width: parent.width
                    spacing: 44

                    NodeText {
                        node: Scene.node("textInstruction")
                        width: parent.width
                        font.pixelSize: Theme.labelSize
                        color: Theme.inkSoft
                    }
                    Repeater {
                        model: [
                            { entry: "Alerts", kind: "activities", text: "textInstructionAlert" },
                            { entry: "Search", kind: "search", text: "textInstructionSearch" },
                            { entry: "Execute", kind: "execute", text: "textInstructionExecute" },
                            { entry: "Delete", kind: "delete", text: "textInstructionDelete" },
                            { entry: "Modules", kind: "modules", text: "textInstructionModules" },
                            { entry: "Config", kind: "menu", text: "textInstructionConfig" }
                        ]

                        Row {
                            id: row
                            required property var modelData
                            objectName: "instruction" + modelData.entry
                            width: content.width
                            spacing: 40

                            Rectangle {
                                width: 128
                                height: 128
                                radius: 64
                                color: Theme.accentSoft

                                HomeIcon {
                                    anchors.centerIn: parent
                                    kind: row.modelData.kind
                                    color: Theme.accent
                                }
                            }
                            Column {
                                width: parent.width - 128 - parent.spacing
                                spacing: 8

                                NodeText {
                                    node: Scene.node("titleInstruction" + row.modelData.entry)
                                    width: parent.width
                                    font.bold: true
                                }
                                NodeText {
                                    node: Scene.node(row.modelData.text)
                                    width: parent.width
                                    font.pixelSize: Theme.labelSize
                                    color: Theme.inkSoft
                                }
                            }
                        }
                    }
                }
            }
            ScrollCue {
                objectName: "instructionsCue"
                anchors.fill: parent
                flick: flick
            }
        }

        // Ticked, the instructions no longer open by themselves.
        Button {
            id: check
            objectName: "instructionCheck"
            width: parent.width
            implicitHeight: Math.max(Theme.target(150), implicitContentHeight + topPadding + bottomPadding)
            Accessible.name: Scene.node("textInstructionCheck").text
            Accessible.checked: panel.ticked.shown
            onClicked: Scene.click(panel.ticked.shown ? "checkInstructionOn" : "checkInstructionOff")
            leftPadding: 32
            rightPadding: 32

            contentItem: Row {
                spacing: 36

                Rectangle {
                    objectName: panel.ticked.shown ? "checkInstructionOn" : "checkInstructionOff"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 80
                    height: 80
                    radius: 16
                    color: panel.ticked.shown ? Theme.accent : Theme.surface
                    border.width: 6
                    border.color: panel.ticked.shown ? Theme.accent : Theme.outline

                    Text {
                        anchors.centerIn: parent
                        visible: panel.ticked.shown
                        text: "\u2713"
                        textFormat: Text.PlainText
                        font.pixelSize: 64
                        font.bold: true
                        color: Theme.accentText
                    }
                }
                NodeText {
                    node: Scene.node("textInstructionCheck")
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 80 - parent.spacing
                    font.pixelSize: Theme.labelSize
                }
            }
            background: Rectangle {
                radius: Theme.radius
                color: check.down ? Theme.accentSoft : Theme.page
            }
        }
    }
}
