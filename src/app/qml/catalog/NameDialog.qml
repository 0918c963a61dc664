import QtQuick
import Tolmo

// The search by name, of a process or of an equipment: its title says which, the field, the mark
// of an empty name and the search button.
HomePanel {
    id: panel

    name: "panelName"
    titleName: "titleSearchName"
    backName: "btCloseName"

    Column {
        x: Theme.margin
        y: panel.contentTop + 24
        width: parent.width - 2 * Theme.margin
        spacing: 40

        CodeField {
            node: Scene.node("inputName")
            onAccepted: Scene.click("btSearchName")
        }
        SearchMark {
            width: parent.width
            node: Scene.node("errorSearchName")
            label: Scene.node("errorEmptySearchName")
        }
        ActionButton {
            objectName: "btSearchName"
            node: Scene.node("btSearchName")
            text: node.text
        }
    }
}
