import QtQuick
import Tolmo

// The expired session: what happened, the way to log in again, and a close button for going on
// with what is saved on the device.
OverlayCard {
    name: "panelSession"
    titleName: "titleSession"
    closeName: "btCloseSession"

    Column {
        width: parent.width
        spacing: 72

        NodeText {
            node: Scene.node("textSession")
            width: parent.width
            lineHeight: 1.25
            color: Theme.inkSoft
        }
        ActionButton {
            objectName: "btSessionLogin"
            node: Scene.node("btSessionLogin")
            text: node.text
            width: parent.width
        }
    }
}
