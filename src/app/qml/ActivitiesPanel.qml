import QtQuick
import Tolmo

// The activities panel, the home screen's resting panel: the scheduled activities (none so far
// says so) and, above them, the place where the synchronisation of executed processes shows.
HomePanel {
    id: panel

    name: "panelActivities"
    titleName: "titleActivities"

    Column {
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        spacing: 48

        // The synchronisation's state is drawn here when there is something to send.
        Item {
            readonly property NodeProxy node: Scene.node("syncArea")
            objectName: "syncArea"
            width: parent.width
            height: node.shown ? childrenRect.height : 0
            visible: node.shown
        }

        Card {
            width: parent.width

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
