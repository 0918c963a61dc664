import QtQuick
import Tolmo

// The search by code: the field, the kind of code (TOLMO or local), the marks of an empty or
// non-numeric code, and the search button.
HomePanel {
    id: panel

    name: "panelCode"
    titleName: "titleSearchCode"
    backName: "btCloseCode"

    Column {
        x: Theme.margin
        y: panel.contentTop + 24
        width: parent.width - 2 * Theme.margin
        spacing: 40

        CodeField {
            node: Scene.node("inputCode")
            inputMethodHints: Scene.node("selectTolmoCode").shown ? Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                                                                  : Qt.ImhNoPredictiveText
            onAccepted: Scene.click("btSearchCode")
        }
        Row {
            width: parent.width
            spacing: 32

            CodeKindOption {
                width: (parent.width - parent.spacing) / 2
                node: Scene.node("btTolmoCode")
                label: Scene.node("option1TextSearchCode")
                mark: Scene.node("selectTolmoCode")
            }
            CodeKindOption {
                width: (parent.width - parent.spacing) / 2
                node: Scene.node("btLocalCode")
                label: Scene.node("option2TextSearchCode")
                mark: Scene.node("selectLocalCode")
            }
        }
        SearchMark {
            width: parent.width
            node: Scene.node("errorSearchCode")
            label: Scene.node("errorEmptySearchCode")
        }
        SearchMark {
            width: parent.width
            node: Scene.node("errorSearchCode2")
            label: Scene.node("errorIntSearchCode")
        }
        ActionButton {
            objectName: "btSearchCode"
            node: Scene.node("btSearchCode")
            text: node.text
        }
    }
}
