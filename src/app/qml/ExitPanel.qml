import QtQuick
import Tolmo

// The exit confirmation of the menu: what leaving means, the button that leaves and the cancel
// that returns to the menu list.
Column {
    id: panel

    readonly property NodeProxy node: Scene.node("backExit")
    readonly property NodeProxy button: Scene.node("menuExitButton")
    readonly property NodeProxy cancel: Scene.node("menuExitCancel")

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

    ActionButton {
        objectName: "menuExitCancel"
        node: panel.cancel
        width: parent.width
        outlined: true
        text: panel.cancel.text
    }
}
