import QtQuick
import Tolmo

// The yes and no buttons of a question widget, side by side.
Row {
    id: row

    required property NodeProxy node

    spacing: 48

    ChoiceButton {
        width: (row.width - row.spacing) / 2
        node: row.node.find("btYes")
        label: row.node.find("btYes_t")
    }
    ChoiceButton {
        width: (row.width - row.spacing) / 2
        node: row.node.find("btNo")
        label: row.node.find("btNo_t")
    }
}
