import QtQuick
import Tolmo

// A player's volume bar with its four icons: muted, then one, two or three bars.
Row {
    id: volume

    required property NodeProxy player
    readonly property NodeProxy bar: player.find("volumeBar")
    readonly property int icon: player.find("volumeIcon0").active ? 0 : player.find("volumeIcon1").active ? 1
                                : player.find("volumeIcon2").active ? 2 : 3

    spacing: 24
    height: Theme.target(120)

    Item {
        objectName: "volumeIcon" + volume.icon
        width: 110
        height: parent.height
        Accessible.name: Scene.labels.volume

        Text {
            visible: volume.icon === 0
            anchors.centerIn: parent
            text: "\u2715"
            textFormat: Text.PlainText
            font.pixelSize: 64
            color: Theme.outline
        }
        Repeater {
            model: 3
            Rectangle {
                required property int index
                visible: volume.icon > 0
                x: index * 38
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                width: 26
                height: 24 + index * 24
                radius: 6
                color: index < volume.icon ? Theme.accent : Theme.line
            }
        }
    }
    AudioSlider {
        objectName: volume.bar.name
        width: volume.width - 134
        height: parent.height
        from: 0
        to: 1
        value: volume.bar.value
        Accessible.name: Scene.labels.volume
        onMoved: volume.bar.setValue(value)
    }
}
