pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The help sub-panel of the menu: its title and the help items of the step, scrolling when long.
Item {
    id: help

    readonly property NodeProxy node: Scene.node("backHelp")
    readonly property NodeProxy list: Scene.node("scrollHelp")

    objectName: "backHelp"
    visible: node.shown

    NodeText {
        id: title
        node: Scene.node("menuHelpTitle")
        width: parent.width
        font.pixelSize: Theme.titleSize
        font.bold: true
    }

    Flickable {
        objectName: "scrollHelp"
        y: title.visible ? title.height + 48 : 0
        width: parent.width
        height: parent.height - y
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column
            width: parent.width
            spacing: 40

            Repeater {
                model: help.list.childModel
                delegate: StepWidget {
                    width: column.width
                }
            }
        }
    }
}
