import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A value decision: the input, typed as the decision's value type asks (integer, decimal or free
// text), with the validate button beside it and the empty-field message under both. The input's box
// is drawn, accented while it has the focus, so that it reads as a field.
Column {
    id: card

    required property NodeProxy node
    readonly property NodeProxy keypad: node.find("keypad")
    readonly property NodeProxy input: node.find("dataInput")
    readonly property NodeProxy error: node.find("error")
    readonly property NodeProxy validate: node.find("btValidate")
    readonly property NodeProxy validateLabel: node.find("btValidate_t")
    // The engine empties the field when the step is left.
    readonly property string entered: input.text

    objectName: node.name
    visible: node.shown
    spacing: 24

    onEnteredChanged: if (field.text !== entered) field.text = entered

    Row {
        width: parent.width
        spacing: 32

        TextField {
            id: field
            objectName: "dataInput"
            width: (parent.width - parent.spacing) * 0.6
            height: Theme.target(180)
            visible: card.input.shown
            enabled: card.input.interactable
            font.pixelSize: 72
            horizontalAlignment: TextInput.AlignHCenter
            leftPadding: 40
            rightPadding: 40
            inputMethodHints: card.keypad.text === "integer" ? Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                            : card.keypad.text === "decimal" ? Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                            : Qt.ImhNone
            validator: card.keypad.text === "integer" ? integerChars
                     : card.keypad.text === "decimal" ? decimalChars : null
            text: card.entered
            onTextEdited: card.input.type(text)
            // Enter checks the value, as Validate does.
            onAccepted: card.validate.click()
            placeholderText: Scene.labels.value
            Accessible.name: Scene.labels.value
            background: Rectangle {
                radius: Theme.radius
                color: Theme.surface
                border.width: field.activeFocus ? 6 : 4
                border.color: field.activeFocus ? Theme.accent : Theme.outline
            }

            RegularExpressionValidator {
                id: integerChars
                regularExpression: /-?[0-9]*/
            }
            RegularExpressionValidator {
                id: decimalChars
                regularExpression: /-?[0-9]*[.,]?[0-9]*/
            }

            FocusRing {
                target: field.background
                shown: field.activeFocus && (field.focusReason === Qt.TabFocusReason || field.focusReason === Qt.BacktabFocusReason)
            }
        }

        ActionButton {
            objectName: "btValidate"
            node: card.validate
            width: parent.width - field.width - parent.spacing
            height: field.height
            text: card.validateLabel.text
        }
    }

    Row {
        objectName: "error"
        width: parent.width
        spacing: 24
        visible: card.error.shown

        Text {
            text: "\u26A0"
            textFormat: Text.PlainText
            font.pixelSize: Theme.bodySize
            color: Theme.accent
        }
        NodeText {
            node: card.node.find("error_t")
            width: parent.width - 100
            color: Theme.accent
            font.bold: true
        }
    }
}
