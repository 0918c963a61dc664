import QtQuick
import Tolmo

// An instruction label: the icon of its kind, its title and its text.
Card {
    id: card

    required property NodeProxy node
    readonly property NodeProxy icon: node.find("imageLabel")
    readonly property var glyphs: ({
        "instructionLabelWhat": "\u270E",
        "instructionLabelHow": "\u2699",
        "instructionLabelWhy": "?",
        "instructionLabelQuality": "\u2605",
        "instructionLabelRisk": "\u26A0",
        "instructionLabelTime": "\u25F7",
        "instructionLabelNotes": "\u270D"
    })

    objectName: node.name
    visible: node.shown

    Row {
        width: parent.width
        spacing: 40

        Rectangle {
            objectName: "imageLabel"
            width: 150
            height: 150
            radius: 75
            color: card.icon.media === "instructionLabelRisk" ? "#c77700" : Theme.accent

            Text {
                anchors.centerIn: parent
                text: card.glyphs[card.icon.media] || "i"
                textFormat: Text.PlainText
                font.pixelSize: 84
                font.bold: true
                color: Theme.accentText
            }
        }
        Column {
            width: parent.width - 190
            spacing: 16

            NodeText {
                node: card.node.find("title")
                width: parent.width
                font.pixelSize: Theme.labelSize + 2
                font.bold: true
                color: Theme.accent
            }
            NodeText {
                node: card.node.find("text")
                width: parent.width
                lineHeight: 1.2
            }
        }
    }
}
