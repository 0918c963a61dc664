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

        // The synchronisation: a progress bar while a pass runs (with a busy sign while the platform
        // is awaited), the error text and its reason after a failed one, whose tap starts a pass
        // again; nothing while there is nothing to send.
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
            Row {
                readonly property NodeProxy busy: Scene.node("syncBusy")

                objectName: "syncBusy"
                width: parent.width
                spacing: 32
                visible: busy.shown && !sync.failure.shown

                BusyRing {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 72
                    height: 72
                }
                NodeText {
                    node: parent.busy
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 72 - parent.spacing
                    color: Theme.inkSoft
                }
            }
            NodeText {
                node: Scene.node("textSyncError")
                width: parent.width
                color: Theme.accent
                font.bold: true
            }
            // Why it failed: one reason, with the platform's words for a refusal.
            Repeater {
                model: ["reasonOffline", "reasonNoAnswer", "reasonRefused", "reasonUnclear", "reasonRecord",
                        "reasonEvidenceMissing", "reasonUpload", "syncRefusal"]

                NodeText {
                    required property string modelData
                    node: Scene.node(modelData)
                    width: parent ? parent.width : 0
                    color: Theme.ink
                }
            }

            TapHandler {
                parent: sync
                enabled: sync.failure.shown
                onTapped: sync.node.click()
            }
        }

        // After a pass that left nothing to send: "all sent" and when.
        Card {
            id: done

            readonly property NodeProxy node: Scene.node("syncDone")

            objectName: "syncDone"
            width: parent.width
            visible: node.shown
            Accessible.role: Accessible.StaticText
            Accessible.name: Scene.node("textSyncDone").text + " " + Scene.node("syncDoneTime").text

            Row {
                width: parent.width
                spacing: 32

                NodeText {
                    node: Scene.node("textSyncDone")
                    anchors.verticalCenter: parent.verticalCenter
                    font.bold: true
                    color: Theme.ink
                }
                NodeText {
                    node: Scene.node("syncDoneTime")
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.inkSoft
                }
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
