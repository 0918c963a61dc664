import QtQuick
import Tolmo

// A panel of the intro screen: a card with a title and a text, and its buttons under them.
// `prefix` names the nodes: panel<prefix>{panel<prefix>Text{title<prefix>, text<prefix>}, ...}.
Item {
    id: panel

    required property string prefix
    default property alias buttons: buttonColumn.data
    property alias corner: cornerSlot.data

    readonly property NodeProxy node: Scene.node("panel" + prefix)
    readonly property NodeProxy textBlock: Scene.node("panel" + prefix + "Text")
    readonly property NodeProxy title: Scene.node("title" + prefix)
    readonly property NodeProxy body: Scene.node("text" + prefix)
    readonly property real openness: Theme.openness(node)
    readonly property int padding: 88

    objectName: "panel" + prefix
    width: 1264
    height: card.height
    visible: openness > 0
    opacity: openness
    scale: 0.92 + 0.08 * openness

    // A soft shadow under the card.
    Rectangle {
        x: 0
        y: 18
        width: card.width
        height: card.height
        radius: card.radius
        color: "#40000000"
    }

    Rectangle {
        id: card
        width: parent.width
        height: content.implicitHeight + 2 * panel.padding
        radius: Theme.radius
        color: Theme.surface

        Column {
            id: content
            x: panel.padding
            y: panel.padding
            width: parent.width - 2 * panel.padding
            spacing: 80

            // Long texts scroll inside the card rather than push it off the screen.
            Flickable {
                id: textScroll
                objectName: "panel" + panel.prefix + "Text"
                width: parent.width
                height: Math.min(texts.implicitHeight, 1300)
                contentHeight: texts.implicitHeight
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                opacity: Theme.appearance(panel.textBlock)

                Column {
                    id: texts
                    width: textScroll.width
                    spacing: 44
                    transform: Translate { y: (1 - textScroll.opacity) * 56 }

                    Text {
                        objectName: "title" + panel.prefix
                        width: parent.width
                        rightPadding: cornerSlot.children.length > 0 ? cornerSlot.width : 0
                        visible: panel.title.shown
                        text: panel.title.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.titleSize
                        font.bold: true
                        lineHeight: 1.1
                        color: Theme.ink
                    }
                    Text {
                        objectName: "text" + panel.prefix
                        width: parent.width
                        visible: panel.body.shown
                        text: panel.body.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.bodySize
                        lineHeight: 1.25
                        color: Theme.inkSoft
                    }
                }
            }

            Column {
                id: buttonColumn
                width: parent.width
                spacing: 40
            }
        }

        Item {
            id: cornerSlot
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 40
            width: children.length > 0 ? children[0].width : 0
            height: children.length > 0 ? children[0].height : 0
        }
    }
}
