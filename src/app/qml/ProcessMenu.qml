import QtQuick
import Tolmo

// The menu of the running process, over the step view: its panels area shows the menu list or
// the help of the step. It opens and closes with its node's clips.
Item {
    id: menu

    readonly property NodeProxy node: Scene.node("panelMenu")
    readonly property NodeProxy area: Scene.node("panels")
    readonly property real openness: Theme.openness(node)

    objectName: "panelMenu"
    visible: openness > 0

    // Taps outside the sheet go nowhere.
    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        opacity: menu.openness

        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: sheet
        x: parent.width - width * menu.openness
        width: 1300
        height: parent.height
        color: Theme.page

        Item {
            objectName: "panels"
            x: Theme.margin
            y: Theme.margin + 60
            width: parent.width - 2 * Theme.margin
            height: parent.height - y - Theme.margin
            visible: menu.area.shown
            opacity: Theme.openness(menu.area)

            Column {
                objectName: "backMenu"
                readonly property NodeProxy node: Scene.node("backMenu")
                width: parent.width
                spacing: 32
                visible: node.shown

                MenuEntry { name: "btHelp" }
                MenuEntry { name: "btEvidences" }
                MenuEntry { name: "btNotes" }
                MenuEntry { name: "btExit" }
            }

            HelpPanel {
                anchors.fill: parent
            }
        }
    }
}
