import QtQuick
import Tolmo

// A picture content: a title and the picture with its proportions; a tap shows it full screen.
Card {
    id: card

    required property NodeProxy node
    readonly property NodeProxy button: node.find("btImage")

    objectName: node.name
    visible: node.shown

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
    }
    NodePicture {
        id: picture
        node: card.button
        width: parent.width
        height: Math.min(width / aspect, 1100)
        Accessible.role: Accessible.Button
        Accessible.name: Scene.labels.picture
        // Reached by Tab; Enter or Space shows it full screen.
        activeFocusOnTab: card.button.interactable
        Keys.onReturnPressed: card.button.click()
        Keys.onEnterPressed: card.button.click()
        Keys.onSpacePressed: card.button.click()

        TapHandler {
            enabled: card.button.interactable
            onTapped: card.button.click()
        }
        // Full screen on a tap.
        Rectangle {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            width: 112
            height: 112
            radius: 56
            visible: picture.status === Image.Ready
            color: Theme.shade

            Text {
                anchors.centerIn: parent
                text: "\u2922"
                textFormat: Text.PlainText
                font.pixelSize: 64
                color: Theme.accentText
            }
        }

        FocusRing {
            target: picture
            shown: picture.activeFocus
        }
    }
}
