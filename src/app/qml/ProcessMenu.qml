import QtQuick
import Tolmo

// The menu of the running process, a sheet over the step view: its panels area shows the menu
// list, the help of the step, the notes or the exit confirmation. It opens and closes with its
// node's clips; a tap beside the sheet or its close button closes it.
Item {
    id: menu

    readonly property NodeProxy node: Scene.node("panelMenu")
    readonly property NodeProxy area: Scene.node("panels")
    readonly property real openness: Theme.openness(node)

    objectName: "panelMenu"
    visible: openness > 0

    Rectangle {
        objectName: "menuBackground"
        anchors.fill: parent
        color: Theme.shade
        opacity: menu.openness

        MouseArea {
            anchors.fill: parent
            onClicked: Scene.node("menuBackground").click()
        }
    }

    Rectangle {
        id: sheet
        x: parent.width - width * menu.openness
        width: 1300
        height: parent.height
        color: Theme.page

        // Taps on the sheet stay on it.
        MouseArea {
            anchors.fill: parent
        }

        CloseButton {
            id: close
            objectName: "btCloseMenu"
            node: Scene.node("btCloseMenu")
            x: parent.width - width - Theme.margin + 40
            y: Theme.margin - 24
        }

        // Back to the menu list, while a sub-panel shows.
        BackButton {
            id: back
            node: Scene.node("btMenuBack")
            x: Theme.margin - 24
            y: close.y + (close.height - height) / 2
            visible: menu.area.shown && !Scene.node("backMenu").shown
            Accessible.name: node.text
        }

        Item {
            objectName: "panels"
            x: Theme.margin
            y: close.y + close.height + 40
            width: parent.width - 2 * Theme.margin
            height: parent.height - y - Theme.margin
            visible: menu.area.shown
            opacity: Theme.openness(menu.area)

            Flickable {
                objectName: "backMenu"
                readonly property NodeProxy node: Scene.node("backMenu")
                anchors.fill: parent
                visible: node.shown
                contentHeight: list.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: contentHeight > height

                Column {
                    id: list
                    width: parent.width
                    spacing: 32

                    PanelTitle {
                        width: parent.width
                        title: Scene.node("menuTitle")
                        body: Scene.node("menuText")
                        bottomPadding: 24
                    }
                    MenuEntry {
                        name: "btHelp"
                        sign: "?"
                    }
                    MenuEntry {
                        name: "btEvidences"
                        titleName: "btEvidenceTitle"
                        textName: "btEvidenceText"
                        sign: "+"
                    }
                    MenuEntry {
                        name: "btNotes"
                        titleName: "btNoteTitle"
                        textName: "btNoteText"
                        sign: "\u270E"
                    }
                    MenuEntry {
                        name: "btExit"
                        sign: "\u2192"
                    }
                }
            }

            HelpPanel {
                anchors.fill: parent
            }
            NotesPanel {
                width: parent.width
            }
            ExitPanel {
                width: parent.width
            }
        }
    }
}
