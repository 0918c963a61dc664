pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The results of a search: the processes found (or the equipment), in reply order, or the text
// that says nothing was found.
HomePanel {
    id: panel

    readonly property NodeProxy list: Scene.node("listResult")

    name: "panelResult"
    titleName: "titleResult"
    backName: "btCloseResult"

    Flickable {
        objectName: "listResult"
        y: panel.contentTop
        width: parent.width
        height: parent.height - y
        contentHeight: items.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: items
            y: 24
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 28

            Repeater {
                model: panel.list.childModel

                // A process item or an equipment item, by the template the node was copied from.
                Item {
                    id: row
                    required property NodeProxy node
                    readonly property bool equipment: node.name === "equipmentItem"

                    width: equipment ? equipmentItem.width : processItem.width
                    height: !node.shown ? 0 : equipment ? equipmentItem.height : processItem.height

                    ProcessItem {
                        id: processItem
                        node: row.node
                        visible: !row.equipment && row.node.shown
                    }
                    EquipmentItem {
                        id: equipmentItem
                        node: row.node
                        visible: row.equipment && row.node.shown
                    }
                }
            }
        }
    }

    NodeText {
        node: Scene.node("textNoProcesses")
        x: Theme.margin
        y: panel.contentTop + 160
        width: parent.width - 2 * Theme.margin
        horizontalAlignment: Text.AlignHCenter
        color: Theme.inkSoft
    }
}
