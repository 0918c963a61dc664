pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A list of the processes saved on the device, to run or to delete: the filter bar (maintenance
// only, inspection only) over the scrolling list, or the text that says there is none. The list
// area takes the height the module gives it, from the foot of the panel, unless the chips' text
// needs more room above it.
HomePanel {
    id: panel

    // "Execute" or "Delete", and the key part of the list's labels.
    required property string suffix
    required property string labels
    readonly property NodeProxy list: Scene.node("list" + suffix)
    readonly property NodeProxy filters: Scene.node("filter" + suffix)

    name: "panel" + suffix
    titleName: "title" + labels
    backName: "btClose" + suffix
    // The title and the filter bar share the room above the list.
    titleSize: 68

    Row {
        id: bar
        // Both chips as tall as the taller one.
        readonly property real chipHeight: Math.max(maintenance.implicitHeight, inspection.implicitHeight)
        objectName: "filter" + panel.suffix
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        height: Math.max(parent.height - panel.list.height - y, chipHeight)
        spacing: 32
        visible: panel.filters.shown

        FilterOption {
            id: maintenance
            anchors.verticalCenter: parent.verticalCenter
            width: (parent.width - parent.spacing) / 2
            height: bar.chipHeight
            name: "btMaintenance" + panel.suffix
            labelName: "option1" + panel.labels
            markName: "markMaintenance" + panel.suffix
        }
        FilterOption {
            id: inspection
            anchors.verticalCenter: parent.verticalCenter
            width: (parent.width - parent.spacing) / 2
            height: bar.chipHeight
            name: "btInspection" + panel.suffix
            labelName: "option2" + panel.labels
            markName: "markInspection" + panel.suffix
        }
    }

    Flickable {
        id: area
        objectName: "list" + panel.suffix
        y: bar.visible ? Math.max(parent.height - panel.list.height, bar.y + bar.height + 16)
                       : parent.height - panel.list.height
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

            // In the flow, above the cards that stay (a process of another type stays under both
            // filters); below the title when the list area fills the panel.
            Item {
                width: 1
                height: Math.max(panel.contentTop - area.y, 0) + 136
                visible: none.visible && area.y < panel.contentTop
            }
            NodeText {
                id: none
                node: Scene.node("no" + panel.labels)
                width: area.width - 2 * Theme.margin
                horizontalAlignment: Text.AlignHCenter
                color: Theme.inkSoft
            }

            Repeater {
                model: panel.list.childModel

                ProcessItem {
                    deleting: panel.suffix === "Delete"
                }
            }
        }
    }
}
