import QtQuick
import QtQuick.Controls.Material
import Tolmo

// An alternative of a choice step: a large card that is selected by a tap and drawn filled while
// selected (the widget's value is 1), with its optional information underneath.
Button {
    id: control

    required property NodeProxy node
    readonly property NodeProxy button: node.find("btAlternative")
    readonly property bool selected: node.value === 1

    objectName: node.name
    visible: node.shown
    enabled: button.interactable && button.shown
    implicitHeight: Math.max(Theme.target(180), implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: node.find("text").text
    Accessible.checkable: true
    Accessible.checked: selected
    onClicked: button.click()
    // Enter answers as a tap does, once Tab has brought the focus here.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        objectName: "btAlternative"
        spacing: 48

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 96
            radius: 48
            color: control.selected ? Theme.accentText : "transparent"
            border.width: 6
            border.color: control.selected ? Theme.accentText : Theme.accent

            Text {
                anchors.centerIn: parent
                visible: control.selected
                text: "\u2713"
                textFormat: Text.PlainText
                font.pixelSize: 64
                font.bold: true
                color: Theme.accent
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 96 - parent.spacing
            spacing: 12

            NodeText {
                node: control.node.find("text")
                width: parent.width
                font.pixelSize: 60
                font.bold: true
                color: control.selected ? Theme.accentText : Theme.ink
            }
            NodeText {
                node: control.node.find("information")
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: control.selected ? Theme.accentText : Theme.inkSoft
            }
        }
    }
    topPadding: 40
    bottomPadding: 40
    leftPadding: 48
    rightPadding: 48

    background: Rectangle {
        radius: Theme.radius
        color: control.selected ? (control.down ? Theme.accentDark : Theme.accent)
                                : (control.down ? Theme.accentSoft : Theme.surface)
        border.width: 5
        border.color: control.selected ? Theme.accent : Theme.outline
        opacity: control.enabled ? 1 : 0.45
    }

    FocusRing {
        target: control.background
        shown: control.visualFocus
    }
}
