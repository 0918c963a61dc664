import QtQuick
import QtQuick.Controls.Material
import Tolmo

// One option of a saved-process list's filter bar: its text and its selected mark. Tapping the
// selected option shows every process again.
Button {
    id: option

    required property string name
    required property string labelName
    required property string markName
    readonly property NodeProxy node: Scene.node(name)
    readonly property NodeProxy label: Scene.node(labelName)
    readonly property bool selected: Scene.node(markName).shown

    objectName: name
    // Tall enough for a gloved finger however its text wraps; drawn to its full height.
    implicitHeight: Math.max(Theme.target(120), implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    enabled: node.interactable && node.shown
    checkable: false
    Accessible.name: label.text
    Accessible.checked: selected
    onClicked: node.click()

    leftPadding: 32
    rightPadding: 32
    topPadding: 16
    bottomPadding: 16

    contentItem: Row {
        spacing: 24

        Rectangle {
            objectName: option.markName
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 56
            radius: 12
            color: option.selected ? Theme.accent : Theme.surface
            border.width: 5
            border.color: option.selected ? Theme.accent : Theme.outline

            Text {
                anchors.centerIn: parent
                visible: option.selected
                text: "\u2713"
                textFormat: Text.PlainText
                font.pixelSize: 44
                font.bold: true
                color: Theme.accentText
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 56 - parent.spacing
            text: option.label.text
            textFormat: Text.PlainText
            elide: Text.ElideNone
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodySize
            font.bold: option.selected
            color: Theme.ink
        }
    }

    background: Rectangle {
        // A pill while one line tall; a rounded card when the text wraps.
        radius: Math.min(height / 2, Theme.radius * 2)
        color: option.down || option.selected ? Theme.accentSoft : Theme.surface
        border.width: 3
        border.color: option.selected ? Theme.accent : Theme.line
    }
}
