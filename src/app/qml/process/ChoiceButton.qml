import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A yes or no button of a question: its label from a node, drawn highlighted while the node's
// look is the selected one ("btGeral_o").
Button {
    id: control

    required property NodeProxy node
    required property NodeProxy label
    readonly property bool selected: node.media === "btGeral_o"

    objectName: node.name
    implicitHeight: Theme.target(200)
    visible: node.shown
    enabled: node.interactable
    text: label.text
    Accessible.name: label.text
    onClicked: node.click()
    // Enter answers as a tap does, once Tab has brought the focus here.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        objectName: control.label.name
        text: control.label.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 64
        font.bold: true
        color: control.selected ? Theme.accentText : Theme.accent
    }
    background: Rectangle {
        radius: Theme.radius
        color: control.selected ? (control.down ? Theme.accentDark : Theme.accent)
                                : (control.down ? Theme.accentSoft : Theme.surface)
        border.width: 6
        border.color: Theme.accent
        opacity: control.enabled ? 1 : 0.45
    }

    FocusRing {
        target: control.background
        shown: control.visualFocus
    }
}
