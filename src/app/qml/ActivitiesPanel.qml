import QtQuick
import Tolmo

// The activities panel, the home screen's resting panel: the scheduled activities (none so far
// says so) and, above them, the synchronisation of executed processes.
HomePanel {
    id: panel

    name: "panelActivities"
    titleName: "titleActivities"

    Column {
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        spacing: 48

        // The synchronisation: a progress bar while a pass runs, the error text after a failed
        // one, whose tap starts a pass again; nothing while there is nothing to send.
        Card {
            id: sync

            readonly property NodeProxy node: Scene.node("btSync")
            readonly property NodeProxy progress: Scene.node("progressSync")
            readonly property NodeProxy failure: Scene.node("error")

            objectName: "btSync"
            width: parent.width
            visible: node.shown
            border.color: failure.shown ? Theme.accent : Theme.line
            Accessible.role: Accessible.Button
            Accessible.name: failure.shown ? Scene.node("textSyncError").text : Scene.node("titleSync").text

            NodeText {
                node: Scene.node("titleSync")
                width: parent.width
                visible: node.shown && !sync.failure.shown
                font.bold: true
            }
            Rectangle {
                objectName: "progressSync"
                width: parent.width
                height: 36
                radius: height / 2
                visible: sync.progress.shown
                color: Theme.line

                Rectangle {
                    width: Math.max(parent.height, parent.width * Math.min(1, Math.max(0, sync.progress.value)))
                    height: parent.height
                    radius: parent.radius
                    color: Theme.accent
                }
            }
            NodeText {
                node: Scene.node("textSyncError")
                width: parent.width
                color: Theme.accent
                font.bold: true
            }

            TapHandler {
                parent: sync
                enabled: sync.failure.shown
                onTapped: sync.node.click()
            }
        }

        // The records still on the device, with their state: opens the pending records view.
        Card {
            id: pending

            readonly property NodeProxy node: Scene.node("btPending")

            objectName: "btPending"
            width: parent.width
            visible: node.shown
            color: tapPending.pressed ? Theme.accentSoft : Theme.surface
            Accessible.role: Accessible.Button
            Accessible.name: Scene.node("textPendingEntry").text

            Row {
                width: parent.width
                spacing: 48

                NodeText {
                    node: Scene.node("textPendingEntry")
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 96 - parent.spacing
                    font.bold: true
                }
                ChevronIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.accent
                }
            }

            TapHandler {
                id: tapPending
                parent: pending
                onTapped: pending.node.click()
            }
        }

        // Hidden while the synchronisation shows.
        Card {
            objectName: "activitiesCard"
            width: parent.width
            visible: Scene.node("noActivities").shown

            Row {
                width: parent.width
                spacing: 48

                HomeIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "activities"
                    color: Theme.outline
                }
                NodeText {
                    node: Scene.node("noActivities")
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 96 - parent.spacing
                    color: Theme.inkSoft
                }
            }
        }
    }
}
