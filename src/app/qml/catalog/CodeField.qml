import QtQuick
import QtQuick.Controls.Material
import Tolmo

// A search field bound to a node: what is typed goes to the node, and the module's own changes
// (the field emptied when a dialog opens) come back. Its box is drawn, so that the empty field shows
// where to type.
TextField {
    id: field

    required property NodeProxy node
    readonly property string entered: node.text

    objectName: node.name
    width: parent ? parent.width : implicitWidth
    height: Theme.target(180)
    font.pixelSize: 68
    leftPadding: 48
    rightPadding: 48
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: field.activeFocus ? 6 : 4
        border.color: field.activeFocus ? Theme.accent : Theme.outline
    }
    Accessible.name: Scene.labels.code
    onTextEdited: node.type(text)
    onEnteredChanged: if (text !== entered) text = entered
}
