import QtQuick
import QtQuick.Controls.Material
import Tolmo

// An entry of the process menu: a large row with its sign, title and text.
Button {
    id: entry

    required property string name
    property string titleName: name + "Title"
    property string textName: name + "Text"
    property string sign: ""
    readonly property NodeProxy node: Scene.node(name)
    readonly property NodeProxy title: Scene.node(titleName)
    readonly property NodeProxy body: Scene.node(textName)

    objectName: name
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(Theme.target(180), implicitContentHeight + topPadding + bottomPadding)
    topInset: 0
    bottomInset: 0
    visible: node.shown
    enabled: node.interactable
    Accessible.name: title.text
    onClicked: node.click()

    contentItem: Row {
        spacing: 40

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            height: 120
            radius: 60
            color: Theme.accentSoft

            Text {
                anchors.centerIn: parent
                text: entry.sign
                textFormat: Text.PlainText
                font.pixelSize: 64
                font.bold: true
                color: Theme.accent
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 120 - parent.spacing
            spacing: 8

            NodeText {
                node: entry.title
                width: parent.width
                font.bold: true
            }
            NodeText {
                node: entry.body
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: Theme.inkSoft
            }
        }
    }
    leftPadding: 40
    rightPadding: 48
    topPadding: 40
    bottomPadding: 40
    background: Rectangle {
        radius: Theme.radius
        color: entry.down ? Theme.accentSoft : Theme.surface
        border.width: 3
        border.color: Theme.line
    }

    FocusRing {
        target: entry.background
        shown: entry.visualFocus
    }
}
