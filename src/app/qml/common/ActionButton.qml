import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A large button bound to a node: enabled while the node can be tapped, a tap runs its handlers.
// Filled with the accent colour, or outlined.
Button {
    id: control

    property NodeProxy node
    property bool outlined: false
    property Component glyph: null

    width: parent ? parent.width : implicitWidth
    implicitHeight: Theme.target(168)
    enabled: node ? node.interactable && node.shown : false
    font.pixelSize: Theme.buttonTextSize
    font.bold: true
    font.capitalization: Font.MixedCase
    Accessible.name: text
    onClicked: if (node) node.click()
    // Enter answers as a tap does, once Tab has brought the focus here.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 32
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: control.glyph
                active: control.glyph !== null
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.outlined ? Theme.ink : Theme.accentText
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: control.outlined ? (control.down ? "#e6e6e6" : Theme.surface)
                                : (control.down ? Theme.accentDark : Theme.accent)
        border.width: control.outlined ? 5 : 0
        border.color: Theme.outline
        opacity: control.enabled ? 1 : 0.45
    }

    FocusRing {
        target: control.background
        shown: control.visualFocus
    }
}
