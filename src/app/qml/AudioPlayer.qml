import QtQuick
import Tolmo

// The player of an audio content item: cover, artist and title, the time bar with the elapsed
// and total times, previous, play/pause, next and repeat, and the volume. Shuffle is offered only
// when there is more than one track.
Column {
    id: player

    required property NodeProxy node
    readonly property NodeProxy display: node.find("displayTimeBar")
    readonly property NodeProxy scrub: node.find("interactiveTimeBar")
    readonly property NodeProxy playButton: node.find("btPlay")
    readonly property NodeProxy pauseButton: node.find("btPause")
    readonly property NodeProxy repeatButton: node.find("btRepeat")
    readonly property NodeProxy shuffleButton: node.find("btShuffle")

    objectName: node.name
    visible: node.shown
    spacing: 24

    Row {
        width: parent.width
        spacing: 40

        Rectangle {
            width: 180
            height: 180
            radius: 24
            color: Theme.accent

            Image {
                anchors.fill: parent
                visible: player.node.find("cover").shown
                source: player.node.find("cover").picture
                fillMode: Image.PreserveAspectCrop
            }
            Text {
                anchors.centerIn: parent
                visible: !player.node.find("cover").shown
                text: "\u266A"
                textFormat: Text.PlainText
                font.pixelSize: 110
                color: Theme.accentText
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 220
            spacing: 8

            NodeText {
                node: player.node.find("trackTitle")
                width: parent.width
                font.bold: true
            }
            NodeText {
                node: player.node.find("artistName")
                width: parent.width
                font.pixelSize: Theme.labelSize
                color: Theme.outline
            }
        }
    }

    AudioSlider {
        id: timeBar
        objectName: player.scrub.name
        width: parent.width
        from: 0
        to: Math.max(player.scrub.maxValue, 0.001)
        Accessible.name: Scene.labels.position
        // Follows playback, except under the finger.
        Binding on value {
            when: !timeBar.pressed
            value: player.display.value
        }
        onMoved: player.scrub.setValue(value)
        onPressedChanged: if (!pressed) player.scrub.click()
    }
    Item {
        width: parent.width
        height: 60

        NodeText {
            node: player.node.find("timeElapsed")
            font.pixelSize: Theme.labelSize
        }
        NodeText {
            anchors.right: parent.right
            node: player.node.find("timeTotal")
            font.pixelSize: Theme.labelSize
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 48

        AudioButton {
            node: player.shuffleButton
            glyph: "\u21C4"
            Accessible.name: Scene.labels.shuffle
            tint: player.shuffleButton.text
        }
        AudioButton {
            node: player.node.find("btPreviousSong")
            glyph: "\u25C0\u25C0"
            Accessible.name: Scene.labels.previousTrack
        }
        AudioButton {
            node: player.playButton.shown ? player.playButton : player.pauseButton
            glyph: player.playButton.shown ? "\u25B6" : "\u275A\u275A"
            primary: true
            Accessible.name: player.playButton.shown ? Scene.labels.play : Scene.labels.pause
        }
        AudioButton {
            node: player.node.find("btNextSong")
            glyph: "\u25B6\u25B6"
            Accessible.name: Scene.labels.nextTrack
        }
        AudioButton {
            node: player.repeatButton
            glyph: "\u21BB"
            Accessible.name: Scene.labels.repeat
            tint: player.repeatButton.text
            badge: player.repeatButton.find("repeatOne").shown ? player.repeatButton.find("repeatOne").text : ""
        }
    }

    AudioVolume {
        width: parent.width
        player: player.node
    }
}
