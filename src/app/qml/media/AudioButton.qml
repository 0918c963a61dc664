import QtQuick
import Tolmo

// A round button of an audio player, drawn with a glyph; the main one is filled. `tint` is the
// colour the player gives a toggle (white when off): on the white card an off toggle shows grey.
Rectangle {
    id: button

    required property NodeProxy node
    property string glyph
    property bool primary: false
    property string tint: ""
    property string badge: ""
    readonly property bool on: tint.length > 0 && tint.toLowerCase() !== "#ffffff"

    objectName: node.name
    visible: node.shown
    width: Theme.target(primary ? 190 : 150)
    height: width
    radius: width / 2
    color: primary ? (tap.pressed ? Theme.accentDark : Theme.accent) : (tap.pressed ? Theme.accentSoft : Theme.surface)
    border.width: primary ? 0 : 4
    border.color: on ? tint : Theme.line
    Accessible.role: Accessible.Button
    Accessible.name: node.name
    // Reached by Tab; Enter or Space presses it.
    activeFocusOnTab: node.interactable
    Keys.onReturnPressed: node.click()
    Keys.onEnterPressed: node.click()
    Keys.onSpacePressed: node.click()

    Text {
        anchors.centerIn: parent
        text: button.glyph
        textFormat: Text.PlainText
        font.pixelSize: button.primary ? 80 : 56
        color: button.primary ? Theme.accentText : button.on ? button.tint : Theme.inkSoft
    }
    Text {
        visible: button.badge.length > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 18
        text: button.badge
        textFormat: Text.PlainText
        font.pixelSize: 34
        font.bold: true
        color: button.tint
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: button.node.click()
    }

    FocusRing {
        target: button
        shown: button.activeFocus
    }
}
