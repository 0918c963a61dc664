import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A saved process in a list: its kind (maintenance, inspection, or a neutral mark for another
// type), its name, who updated it and when, and what a tap does (run it, or delete it).
Button {
    id: item

    required property NodeProxy node
    property bool deleting: false
    readonly property NodeProxy title: node.find("titleProcess")
    readonly property NodeProxy detail: node.find("detailProcess")
    readonly property NodeProxy maintenance: node.find("iconMaintenance")
    readonly property NodeProxy inspection: node.find("iconInspection")
    readonly property NodeProxy other: node.find("iconProcess")

    objectName: node.name
    visible: node.shown
    width: node.width * node.scale
    // A row for a gloved finger, drawn to its full height.
    implicitHeight: Math.max(node.height * node.scale, implicitContentHeight + topPadding + bottomPadding,
                             Theme.target(0))
    topInset: 0
    bottomInset: 0
    enabled: node.interactable
    Accessible.name: title.text
    onClicked: node.click()

    leftPadding: 40
    rightPadding: 40
    topPadding: 36
    bottomPadding: 36

    contentItem: Row {
        spacing: 40

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 150
            height: 150
            radius: 75
            color: item.other.shown ? Theme.page : Theme.accentSoft

            HomeIcon {
                objectName: "iconMaintenance"
                anchors.centerIn: parent
                visible: item.maintenance.shown
                kind: "maintenance"
                color: Theme.accent
            }
            HomeIcon {
                objectName: "iconInspection"
                anchors.centerIn: parent
                visible: item.inspection.shown
                kind: "inspection"
                color: Theme.accent
            }
            HomeIcon {
                objectName: "iconProcess"
                anchors.centerIn: parent
                visible: item.other.shown
                kind: "process"
                color: Theme.outline
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 150 - 96 - 2 * parent.spacing
            spacing: 12

            NodeText {
                node: item.title
                width: parent.width
                font.bold: true
            }
            NodeText {
                node: item.detail
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: Theme.inkSoft
            }
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            sourceComponent: item.deleting ? bin : chevron
        }
    }

    Component {
        id: bin
        HomeIcon {
            kind: "delete"
            color: Theme.accent
        }
    }
    Component {
        id: chevron
        Item {
            width: 96
            height: 96
            ChevronIcon {
                anchors.centerIn: parent
                color: Theme.accent
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: item.down ? Theme.accentSoft : Theme.surface
        border.width: 3
        border.color: Theme.line
    }
}
