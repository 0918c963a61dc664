pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The icon bar at the foot of the home screen: one large button per panel, the current one (as the
// home buttons tell it) marked in the accent colour. Each is named after the usage instruction that explains it.
Rectangle {
    id: bar

    readonly property NodeProxy node: Scene.node("iconBar")
    readonly property var entries: [
        { name: "btActivities", kind: "activities", label: "titleInstructionAlerts" },
        { name: "btSearch", kind: "search", label: "titleInstructionSearch" },
        { name: "btExecute", kind: "execute", label: "titleInstructionExecute" },
        { name: "btDelete", kind: "delete", label: "titleInstructionDelete" },
        { name: "btModules", kind: "modules", label: "titleInstructionModules" },
        { name: "btInstructions", kind: "instructions", label: "titleInstruction" },
        { name: "btMenu", kind: "menu", label: "titleInstructionConfig" }
    ]

    objectName: "iconBar"
    visible: node.shown
    color: Theme.surface

    Rectangle {
        width: parent.width
        height: 4
        color: Theme.line
    }

    Row {
        id: row
        // Whole units per button, so that the last one ends inside the canvas.
        readonly property real buttonWidth: Math.floor(bar.width / bar.entries.length)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        height: parent.height - 4

        Repeater {
            model: bar.entries

            Button {
                id: entry

                required property var modelData
                readonly property NodeProxy node: Scene.node(modelData.name)
                readonly property bool current: bar.node.text === modelData.kind

                objectName: modelData.name
                width: row.buttonWidth
                height: Math.max(row.height, Theme.target(48))
                enabled: node.interactable && node.shown
                // Not ready in the first moment, while the usage information is about to open.
                opacity: enabled ? 1 : 0.35
                Accessible.name: Scene.node(modelData.label).text
                Accessible.checkable: true
                Accessible.checked: entry.current
                onClicked: node.click()

                contentItem: Item {
                    HomeIcon {
                        anchors.centerIn: parent
                        kind: entry.modelData.kind
                        color: entry.current ? Theme.accent : Theme.ink
                    }
                }
                background: Rectangle {
                    color: entry.down ? Theme.accentSoft : "transparent"

                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width * 0.6
                        height: 12
                        radius: 6
                        visible: entry.current
                        color: Theme.accent
                    }
                }
            }
        }
    }
}
