pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The modules panel: a tile for each module of the suite that the session allows, scrolling when
// there are many; without any, a text that says so.
HomePanel {
    id: panel

    name: "panelModules"
    titleName: "titleModules"
    backName: "btCloseModules"

    Flickable {
        objectName: "moduleTiles"
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        height: parent.height - y - 48
        contentHeight: tiles.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: tiles
            width: parent.width
            spacing: 32

            NodeText {
                node: Scene.node("noModules")
                width: parent.width
                color: Theme.inkSoft
            }
            Repeater {
                model: Scene.node("moduleTiles").childModel

                ModuleTile {
                    width: tiles.width
                }
            }
        }
    }
}
