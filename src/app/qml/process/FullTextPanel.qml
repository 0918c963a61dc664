pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The whole of texts the screen shows cut (the process name, the step title, the notices), over
// the screen until it is closed.
Rectangle {
    id: panel

    // [heading, text] pairs; an empty heading shows the text alone.
    property var entries: []
    property bool open: false

    function show(list) {
        entries = list
        open = true
    }

    objectName: "panelFullText"
    visible: open
    color: Theme.shade

    // The shade keeps taps from the screen below.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: card
        x: Theme.margin / 2
        y: 240
        width: parent.width - Theme.margin
        height: Math.min(parent.height - 2 * y, body.contentHeight + closeButton.height + 3 * 48)
        radius: Theme.radius
        color: Theme.surface

        Flickable {
            id: body
            x: 64
            y: 48
            width: parent.width - 2 * x
            height: closeButton.y - 48 - y
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: column
                width: body.width
                spacing: 40

                Repeater {
                    model: panel.entries
                    delegate: Column {
                        required property var modelData
                        width: column.width
                        spacing: 12

                        Text {
                            objectName: "fullTextHeading"
                            width: parent.width
                            visible: text.length > 0
                            text: parent.modelData[0]
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.labelSize
                            font.bold: true
                            color: Theme.accent
                        }
                        Text {
                            objectName: "fullText"
                            width: parent.width
                            text: parent.modelData[1]
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.bodySize
                            lineHeight: 1.15
                            color: Theme.ink
                        }
                    }
                }
            }
        }

        Button {
            id: closeButton
            objectName: "btCloseFullText"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - height - 48
            width: parent.width - 128
            height: Theme.target(168)
            text: Scene.labels.close
            Accessible.name: Scene.labels.close
            onClicked: panel.open = false
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            contentItem: Text {
                text: closeButton.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.buttonTextSize
                font.bold: true
                color: Theme.accentText
            }
            background: Rectangle {
                radius: Theme.radius
                color: closeButton.down ? Theme.accentDark : Theme.accent
            }

            FocusRing {
                target: closeButton.background
                shown: closeButton.visualFocus
            }
        }
    }
}
