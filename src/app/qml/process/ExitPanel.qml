import QtQuick
import Tolmo

// The exit confirmation of the menu: what leaving means, and the button that leaves.
Column {
    id: panel

    readonly property NodeProxy node: Scene.node("backExit")
    readonly property NodeProxy button: Scene.node("menuExitButton")

    objectName: "backExit"
    visible: node.shown
    spacing: 72

    PanelTitle {
        width: parent.width
        title: Scene.node("menuExitTitle")
        body: Scene.node("menuExitText")
    }

    ActionButton {
        objectName: "menuExitButton"
        node: panel.button
        width: parent.width
        text: panel.button.text
    }
}
