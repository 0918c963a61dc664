import QtQuick
import Tolmo

// The delete confirmation: which process goes, and Yes or No.
OverlayCard {
    id: confirm

    name: "panelDeleteModal"
    titleName: "titleDeleteModal"
    shadeName: "btCloseAll"

    Column {
        width: parent.width
        spacing: 72

        NodeText {
            node: Scene.node("textDeleteModal")
            highlights: true
            width: parent.width
            lineHeight: 1.25
            color: Theme.inkSoft
        }
        Row {
            width: parent.width
            spacing: 48

            ActionButton {
                objectName: "btDeleteNo"
                node: Scene.node("btDeleteNo")
                text: node.text
                outlined: true
                width: (parent.width - parent.spacing) / 2
            }
            ActionButton {
                objectName: "btDeleteYes"
                node: Scene.node("btDeleteYes")
                text: node.text
                width: (parent.width - parent.spacing) / 2
            }
        }
    }
}
