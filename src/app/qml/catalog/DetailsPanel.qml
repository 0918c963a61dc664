pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The details of a process: its type as the title, the id, internal code, name, revision,
// equipment, dates, duration and status, then Download or Execute, or the note that the process is
// not active. Long texts wrap; the rows scroll when they do not fit, with a cue over their foot
// while more lies below.
HomePanel {
    id: panel

    readonly property var rows: [
        ["idProcessResume", "textIdProcess"], ["idProcessTolmoInternalResume", "textIdInternal"],
        ["planeNameResume", "textPlaneName"], ["revisionResume", "textRevision"],
        ["equipamentNameResume", "textEquipamentName"], ["dateCreatedResume", "textDateCreated"],
        ["dateUpdateResume", "textDateUpdate"], ["durationResume", "textDuration"],
        ["statusResume", "textStatus"]]

    name: "panelResume"
    titleName: "titleResume"
    backName: "btCloseResume"

    Flickable {
        id: flick
        x: Theme.margin
        // A little air under the title row, whose height follows the title's lines.
        y: panel.contentTop + 24
        width: parent.width - 2 * Theme.margin
        height: parent.height - y - foot.height - 48
        contentHeight: details.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: details
            width: parent.width
            spacing: 40

            Repeater {
                model: panel.rows

                InfoPair {
                    required property var modelData
                    width: details.width
                    title: Scene.node(modelData[0])
                    value: Scene.node(modelData[1])
                }
            }
        }
    }

    ScrollCue {
        objectName: "detailsCue"
        x: flick.x
        y: flick.y
        width: flick.width
        height: flick.height
        flick: flick
    }

    Column {
        id: foot
        x: Theme.margin
        y: parent.height - height - 48
        width: parent.width - 2 * Theme.margin
        spacing: 32

        NodeText {
            node: Scene.node("textOverButtonsResume")
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.accent
            font.bold: true
        }
        ActionButton {
            objectName: "btDownloadResume"
            node: Scene.node("btDownloadResume")
            text: node.text
            visible: node.shown
        }
        ActionButton {
            objectName: "btExecuteResume"
            node: Scene.node("btExecuteResume")
            text: node.text
            visible: node.shown
        }
    }
}
