import QtQuick
import Tolmo

// The question-audio player of a choice step: play/pause, the time display and its bar, the volume.
Column {
    id: question

    required property NodeProxy node
    readonly property NodeProxy toggle: node.find("btToggle")
    readonly property NodeProxy bar: node.find("nowPlayingBar")

    objectName: node.name
    visible: node.shown
    spacing: 24

    Row {
        width: parent.width
        spacing: 40

        AudioButton {
            node: question.toggle
            glyph: question.toggle.find("iconPause").shown ? "\u275A\u275A" : "\u25B6"
            primary: true
            Accessible.name: question.toggle.find("iconPause").shown ? Scene.labels.pause : Scene.labels.play
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 240
            spacing: 20

            NodeText {
                node: question.node.find("nowPlaying_t")
                font.pixelSize: Theme.labelSize
                font.family: "DejaVu Sans Mono"
            }
            Rectangle {
                width: parent.width
                height: 20
                radius: 10
                color: Theme.line

                Rectangle {
                    width: parent.width * Math.min(1, question.bar.value / Math.max(question.bar.maxValue, 0.001))
                    height: parent.height
                    radius: 10
                    color: Theme.accent
                }
            }
        }
    }
    AudioVolume {
        width: parent.width
        player: question.node
    }
}
