import QtQuick
import Tolmo

// The home screen: the home panel with its header, one panel at a time above the icon bar
// (activities, modules, the search menu and dialogs, or over the whole height a saved-process list,
// the search results, an equipment or the details), the QR scanner in place of it all, and over them the
// usage instructions, the settings menu, the delete confirmation, the session panel, the message
// panel and the cover of a change from the process screen.
ScreenCanvas {
    id: screen

    // Everything above the icon bar, in canvas units.
    readonly property real barTop: 2334

    objectName: "Home"
    backdrop: Theme.page

    Item {
        readonly property NodeProxy node: Scene.node("panelHome")
        objectName: "panelHome"
        width: 1440
        height: 2560
        visible: node.shown

        HomeHeader {
            id: header
            width: 1440
        }
    }

    Item {
        id: belowHeader
        y: header.height
        width: 1440
        height: screen.barTop - y

        ActivitiesPanel {
            anchors.fill: parent
        }
        ModulesPanel {
            anchors.fill: parent
        }
        SearchMenu {
            anchors.fill: parent
        }
        CodeDialog {
            anchors.fill: parent
        }
        NameDialog {
            anchors.fill: parent
        }
    }

    SavedProcessPanel {
        width: 1440
        height: screen.barTop
        suffix: "Execute"
        labels: "ProcessesToExecute"
    }
    SavedProcessPanel {
        width: 1440
        height: screen.barTop
        suffix: "Delete"
        labels: "ProcessesToDelete"
    }

    ResultsPanel {
        width: 1440
        height: screen.barTop
    }
    EquipmentPanel {
        width: 1440
        height: screen.barTop
    }
    DetailsPanel {
        width: 1440
        height: screen.barTop
    }

    HomeIconBar {
        y: screen.barTop
        width: 1440
        height: 2560 - y
    }
    QrScannerPanel {
        width: 1440
        height: 2560
    }

    // While a search or a process's details are awaited, over the panels it opens.
    Rectangle {
        id: searchBusy

        readonly property NodeProxy node: Scene.node("searchBusy")

        objectName: "searchBusy"
        x: Theme.margin
        y: header.height + (screen.barTop - header.height - height) / 2
        width: 1440 - 2 * Theme.margin
        height: Math.max(Theme.minTarget, busyText.implicitHeight) + 2 * Theme.cardPadding
        radius: Theme.radius
        visible: node.shown
        color: Theme.surface
        border.color: Theme.line
        border.width: 4
        Accessible.role: Accessible.ProgressBar
        Accessible.name: node.text

        Row {
            x: Theme.cardPadding
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * Theme.cardPadding
            spacing: 48

            BusyRing {
                anchors.verticalCenter: parent.verticalCenter
            }
            NodeText {
                id: busyText
                node: searchBusy.node
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 96 - parent.spacing
                font.bold: true
            }
        }
    }

    PendingRecordsPanel {
        width: 1440
        height: 2560
    }
    InstructionsPanel {
        width: 1440
        height: 2560
    }
    SettingsMenu {
        width: 1440
        height: 2560
    }
    DeleteConfirm {
        width: 1440
        height: 2560
    }
    DownloadPanel {
        width: 1440
        height: 2560
    }
    SessionQrPanel {
        width: 1440
        height: 2560
    }
    SessionPanel {
        width: 1440
        height: 2560
    }
    ModalMessage {
        width: 1440
        height: 2560
    }

    // Back from the process screen, the home screen shows through this as it fades.
    Rectangle {
        readonly property NodeProxy node: Scene.node("screenCover")
        readonly property real openness: Theme.openness(node)
        objectName: "screenCover"
        width: 1440
        height: 2560
        visible: openness > 0
        opacity: openness
        color: Theme.page

        MouseArea {
            anchors.fill: parent
        }
    }

    // The platform's back key leaves the module.
    Shortcut {
        sequences: ["Back", "Esc"]
        onActivated: Scene.click("quitOnBack")
    }
}
