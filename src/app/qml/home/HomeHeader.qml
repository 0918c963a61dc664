import QtQuick
import Tolmo

// The home panel's header: the module's title, the greeting and the session's customer. It slides
// in with the home panel's opening, unless the screen-change cover takes its place. A long name
// takes two lines at most and a long customer one, so that the panels below keep their room.
Rectangle {
    id: header

    readonly property NodeProxy node: Scene.node("header")
    readonly property NodeProxy animation: Scene.node("homeAnimation")
    readonly property real entrance: animation.shown && animation.clip === "Open" && animation.clipPlaying
                                     ? Theme.ease(animation.clipProgress) : 1

    objectName: "header"
    height: Math.max(560, texts.implicitHeight + texts.y + 72)
    visible: node.shown
    color: Theme.accent
    opacity: entrance
    transform: Translate { y: (1 - header.entrance) * -80 }

    Column {
        id: texts
        x: Theme.margin
        y: Theme.margin + 40
        width: parent.width - 2 * Theme.margin
        spacing: 24

        NodeText {
            node: Scene.node("titleHome")
            width: parent.width
            font.pixelSize: Theme.labelSize
            font.bold: true
            color: Theme.accentText
            opacity: 0.85
        }
        NodeText {
            node: Scene.node("textHome")
            width: parent.width
            font.pixelSize: 112
            font.bold: true
            lineHeight: 1.0
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.accentText
        }
        NodeText {
            node: Scene.node("customerName")
            width: parent.width
            font.pixelSize: Theme.bodySize + 8
            color: Theme.accentText
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        // While the device is offline: what is done stays on the device until the network returns.
        Rectangle {
            id: offline

            readonly property NodeProxy node: Scene.node("offlineSign")

            objectName: "offlineSign"
            visible: node.shown
            width: Math.min(parent.width, offlineText.implicitWidth + 2 * 48)
            height: Math.max(Theme.minTarget, offlineText.implicitHeight + 32)
            radius: height / 2
            color: Theme.accentDark
            border.color: Theme.accentText
            border.width: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: node.text

            NodeText {
                id: offlineText
                node: offline.node
                objectName: "textOfflineSign"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, offline.parent.width - 2 * 48)
                font.pixelSize: Theme.bodySize
                font.bold: true
                color: Theme.accentText
            }
        }
    }
}
