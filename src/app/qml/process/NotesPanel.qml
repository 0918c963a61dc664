import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The notes sub-panel of the menu: the notes of the step, typed or dictated, and the microphone
// buttons that start and stop dictation.
Column {
    id: panel

    readonly property NodeProxy node: Scene.node("backNotes")
    readonly property NodeProxy notes: Scene.node("notes")
    readonly property NodeProxy micOn: Scene.node("btMicOn")
    readonly property NodeProxy micOff: Scene.node("btMicOff")

    objectName: "backNotes"
    visible: node.shown
    spacing: 48

    PanelTitle {
        width: parent.width
        title: Scene.node("menuNotesTitle")
        body: Scene.node("menuNotesText")
    }

    ScrollView {
        width: parent.width
        height: 900

        TextArea {
            id: area
            objectName: "notes"
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.pixelSize: Theme.bodySize
            color: Theme.ink
            topPadding: 40
            bottomPadding: 40
            leftPadding: 40
            rightPadding: 40
            enabled: panel.notes.interactable
            Accessible.name: Scene.labels.notes
            // Dictation replaces the text; what the user types goes to the engine's input.
            onTextChanged: if (text !== panel.notes.text) panel.notes.type(text)
            background: Rectangle {
                radius: Theme.radius
                color: Theme.surface
                border.width: area.activeFocus ? 6 : 4
                border.color: area.activeFocus ? Theme.accent : Theme.outline

                // On the field's own frame: the scrolling view takes the frame out of the field.
                FocusRing {
                    inside: true
                    shown: area.activeFocus && (area.focusReason === Qt.TabFocusReason || area.focusReason === Qt.BacktabFocusReason)
                }
            }
        }
    }

    readonly property string entered: notes.text
    onEnteredChanged: if (area.text !== entered) area.text = entered

    Item {
        width: parent.width
        height: Theme.target(220)

        Button {
            id: start
            topInset: 0
            bottomInset: 0
            objectName: "btMicOn"
            anchors.centerIn: parent
            width: Theme.target(220)
            height: width
            visible: panel.micOn.shown
            enabled: panel.micOn.interactable
            Accessible.name: Scene.labels.startDictation
            onClicked: panel.micOn.click()

            contentItem: Item {
                MicIcon {
                    anchors.centerIn: parent
                }
            }
            background: Rectangle {
                radius: width / 2
                color: start.down ? Theme.accentDark : Theme.accent
                opacity: start.enabled ? 1 : 0.35
            }

            FocusRing {
                target: start.background
                shown: start.visualFocus
            }
        }

        Button {
            id: stop
            topInset: 0
            bottomInset: 0
            objectName: "btMicOff"
            anchors.centerIn: parent
            width: Theme.target(220)
            height: width
            visible: panel.micOff.shown
            enabled: panel.micOff.interactable
            Accessible.name: Scene.labels.stopDictation
            onClicked: panel.micOff.click()

            contentItem: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: 72
                    height: 72
                    radius: 10
                    color: Theme.accent
                }
            }
            background: Rectangle {
                radius: width / 2
                color: stop.down ? Theme.accentSoft : Theme.surface
                border.width: 10
                border.color: Theme.accent

                // Listening: a ring around the button.
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width + 48
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 8
                    border.color: Theme.accentSoft
                }
            }

            FocusRing {
                target: stop.background
                shown: stop.visualFocus
            }
        }
    }

    // Why the microphone is off.
    Text {
        objectName: "micReason"
        readonly property NodeProxy node: Scene.node("micReason")
        width: parent.width
        visible: node.shown
        text: node.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.bodySize
        color: Theme.ink
    }
}
