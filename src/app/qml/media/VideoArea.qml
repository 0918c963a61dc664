pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtMultimedia
import Tolmo

// The video area of a player, in its small frame or full screen: the frames, the double-tap seek
// areas and their indicators, the controls overlay (play, pause or replay; the time bar and its
// label; volume; speed; full screen) and the volume popup. Its size is the core's, in the units of
// the frame it is in; a touch, the pointer and the keys go to the core. In a small frame the strip
// of controls lies below the picture (stripBelow), so that it hides none of it; full screen it
// lies over the picture's foot.
FocusScope {
    id: area

    required property NodeProxy node
    property NodeProxy frameNode
    property real frameWidth: 0
    property real frameHeight: 0
    property bool stripBelow: false

    readonly property real unit: frameNode && frameNode.width > 0 ? frameWidth / frameNode.width : 1
    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
    readonly property string mediaKey: node.media
    readonly property NodeProxy controls: node.find("controls")
    readonly property NodeProxy bar: node.find("timeBar")
    readonly property NodeProxy volume: node.find("volume")
    readonly property NodeProxy volumeBar: node.find("volumeBar")
    readonly property NodeProxy popup: node.find("volumePopup")
    readonly property int barHeight: Theme.target(90) + Theme.target(110) + 24
    // What the strip takes of the picture's height.
    readonly property int barOverPicture: stripBelow ? 0 : barHeight
    property bool pointerFocus: false

    function attach() {
        Scene.showVideo(mediaKey, software ? painted.videoSink : gpu.videoSink)
    }
    // A tap gives the area the keys without the keyboard's mark.
    function focusByPointer() {
        pointerFocus = true
        forceActiveFocus()
    }
    function fadeOf(n) {
        return n.clipPlaying && n.clip === "fade" ? 1 - n.clipProgress : 1
    }

    objectName: "videoArea"
    visible: node.shown
    Accessible.role: Accessible.Animation
    // Reached by Tab: the arrows seek and Space plays or pauses, as the core has it.
    activeFocusOnTab: true
    Accessible.name: Scene.labels.videoControls
    width: node.width * unit
    height: node.height * unit
    x: (frameWidth - width) / 2
    y: (frameHeight - height) / 2

    onActiveFocusChanged: if (!activeFocus) pointerFocus = false
    onMediaKeyChanged: attach()
    Component.onCompleted: attach()

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    VideoOutput {
        id: gpu
        anchors.fill: parent
        visible: !area.software
        fillMode: VideoOutput.PreserveAspectFit
    }
    VideoFrameItem {
        id: painted
        objectName: "videoFrames"
        anchors.fill: parent
        visible: area.software
        crop: false
    }

    HoverHandler {
        onHoveredChanged: area.node.input(hovered ? "enter" : "leave")
        onPointChanged: if (hovered) area.node.input("move")
    }
    MouseArea {
        anchors.fill: parent
        onPressed: {
            area.focusByPointer()
            area.node.input("press")
        }
    }
    Keys.onPressed: event => {
        const names = {
            [Qt.Key_Up]: "Up",
            [Qt.Key_Down]: "Down",
            [Qt.Key_Left]: "Left",
            [Qt.Key_Right]: "Right",
            [Qt.Key_Space]: "Space"
        }
        const name = names[event.key]
        if (name) {
            area.node.input(name)
            event.accepted = true
        }
    }

    // Below the picture, the strip's place: a tap there shows the controls too.
    MouseArea {
        y: area.height
        width: area.width
        height: area.stripBelow ? area.barHeight : 0
        visible: area.stripBelow
        Accessible.role: Accessible.Button
        Accessible.name: Scene.labels.videoControls
        onPressed: {
            area.focusByPointer()
            area.node.input("press")
        }
    }

    // Double-tap seek areas: the left and right thirds above the controls bar.
    Repeater {
        model: [["seekBackward", "seekBackwardIndicator", "backward", 0], ["seekForward", "seekForwardIndicator", "forward", 2]]
        Item {
            id: seek
            required property var modelData
            readonly property NodeProxy seekNode: area.node.find(modelData[0])
            readonly property NodeProxy indicator: area.node.find(modelData[1])
            objectName: modelData[0]
            Accessible.role: Accessible.Button
            Accessible.name: Scene.labels[modelData[0]]
            x: area.width * modelData[3] / 3
            width: area.width / 3
            height: area.height - area.barOverPicture

            MouseArea {
                anchors.fill: parent
                onPressed: {
                    area.focusByPointer()
                    area.node.input("press")
                    seek.seekNode.click()
                }
            }
            Rectangle {
                objectName: seek.modelData[1]
                anchors.centerIn: parent
                width: label.implicitWidth + 80
                height: 160
                radius: 80
                color: Theme.shade
                visible: seek.indicator.shown
                opacity: area.fadeOf(seek.indicator)

                Row {
                    anchors.centerIn: parent
                    spacing: 16
                    MediaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: seek.modelData[2]
                        width: 72
                        height: 72
                    }
                    Text {
                        id: label
                        anchors.verticalCenter: parent.verticalCenter
                        text: seek.indicator.text
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.labelSize
                        font.bold: true
                        color: Theme.accentText
                    }
                }
            }
        }
    }

    // The controls overlay.
    Item {
        id: overlay
        objectName: "controls"
        anchors.fill: parent
        visible: area.controls.shown
        opacity: area.controls.value

        Repeater {
            model: [["btPlay", "play"], ["btPause", "pause"], ["btReplay", "replay"]]
            RoundButton {
                id: centre
                required property var modelData
                readonly property NodeProxy button: area.node.find(modelData[0])
                objectName: modelData[0]
                // Centred above the strip, whose controls are tall enough for a gloved finger.
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(0, (parent.height - area.barOverPicture - height) / 2)
                width: Theme.target(200)
                height: width
                visible: button.shown
                enabled: button.interactable
                Accessible.name: Scene.labels[modelData[1]]
                onClicked: button.click()
                background: Rectangle {
                    radius: width / 2
                    color: centre.down ? Theme.accentDark : Theme.accent
                }
                contentItem: Item {
                    MediaIcon {
                        anchors.centerIn: parent
                        name: centre.modelData[1]
                        width: 100
                        height: 100
                    }
                }

                FocusRing {
                    target: centre.background
                    shown: centre.visualFocus
                    light: true
                }
            }
        }

        Rectangle {
            id: strip
            y: parent.height - area.barOverPicture
            width: parent.width
            height: area.barHeight
            // Light tracks on the dark strip.
            Material.theme: Material.Dark
            color: "#dd000000"
            gradient: area.stripBelow ? null : fade
            Gradient {
                id: fade
                GradientStop { position: 0; color: "#00000000" }
                GradientStop { position: 0.35; color: "#99000000" }
                GradientStop { position: 1; color: "#dd000000" }
            }

            Slider {
                id: timeSlider
                objectName: "timeBar"
                x: 24
                width: parent.width - 48
                height: Theme.target(90)
                from: 0
                to: Math.max(1, area.bar.maxValue)
                Material.accent: Theme.accent
                Accessible.name: Scene.labels.position
                onMoved: area.bar.setValue(value)
                onPressedChanged: area.bar.input(pressed ? "press" : "release")
                Binding on value {
                    value: area.bar.value
                    when: !timeSlider.pressed
                }
                background: Rectangle {
                    x: timeSlider.leftPadding
                    y: timeSlider.topPadding + (timeSlider.availableHeight - height) / 2
                    width: timeSlider.availableWidth
                    height: 14
                    radius: 7
                    color: "#66ffffff"

                    Rectangle {
                        width: timeSlider.visualPosition * parent.width
                        height: parent.height
                        radius: 7
                        color: Theme.accent
                    }
                }
                handle: Rectangle {
                    x: timeSlider.leftPadding + timeSlider.visualPosition * (timeSlider.availableWidth - width)
                    y: timeSlider.topPadding + (timeSlider.availableHeight - height) / 2
                    width: 48
                    height: 48
                    radius: 24
                    color: Theme.accent
                    border.width: 6
                    border.color: Theme.accentText
                }

                FocusRing {
                    target: timeSlider
                    shown: timeSlider.visualFocus
                    inside: true
                    light: true
                }
            }
            Text {
                objectName: "timeText"
                anchors.verticalCenter: buttons.verticalCenter
                x: 40
                text: area.node.find("timeText").text
                textFormat: Text.PlainText
                font.pixelSize: Theme.labelSize
                color: Theme.accentText
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 24
                y: timeSlider.y + timeSlider.height
                height: Theme.target(110)
                spacing: 16

                Item {
                    id: volumeControl
                    objectName: "volume"
                    width: Math.max(Theme.target(110), area.volume.width * 1.2)
                    height: parent.height
                    clip: true

                    HoverHandler {
                        onHoveredChanged: area.volume.input(hovered ? "enter" : "leave")
                    }
                    Repeater {
                        model: ["btMute", "btUnmute"]
                        AbstractButton {
                            id: mute
                            required property string modelData
                            readonly property NodeProxy button: area.node.find(modelData)
                            objectName: modelData
                            focusPolicy: Qt.StrongFocus
                            width: Theme.target(110)
                            height: width
                            visible: button.shown
                            Accessible.name: modelData === "btMute" ? Scene.labels.mute : Scene.labels.unmute
                            onClicked: button.click()
                            contentItem: Item {
                                MediaIcon {
                                    anchors.centerIn: parent
                                    name: mute.button.media
                                    width: 80
                                    height: 80
                                }
                            }

                            FocusRing {
                                target: mute
                                shown: mute.visualFocus
                                inside: true
                                light: true
                            }
                        }
                    }
                    Slider {
                        id: volumeSlider
                        objectName: "volumeBar"
                        x: Theme.target(110)
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x
                        visible: width > 60
                        from: 0
                        to: 100
                        stepSize: 1
                        Material.accent: Theme.accentText
                        Accessible.name: Scene.labels.volume
                        onMoved: area.volumeBar.setValue(value)
                        onPressedChanged: area.volumeBar.input(pressed ? "press" : "release")
                        Binding on value {
                            value: area.volumeBar.value
                            when: !volumeSlider.pressed
                        }

                        FocusRing {
                            target: volumeSlider
                            shown: volumeSlider.visualFocus
                            inside: true
                            light: true
                        }
                    }
                }
                AbstractButton {
                    id: speedButton
                    readonly property NodeProxy button: area.node.find("btSpeed")
                    objectName: "btSpeed"
                    focusPolicy: Qt.StrongFocus
                    width: Theme.target(150)
                    height: parent.height
                    Accessible.name: Scene.labels.speed
                    onClicked: button.click()
                    contentItem: Text {
                        text: speedButton.button.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Theme.labelSize
                        font.bold: true
                        color: Theme.accentText
                    }

                    FocusRing {
                        target: speedButton
                        shown: speedButton.visualFocus
                        inside: true
                        light: true
                    }
                }
                Item {
                    width: Theme.target(110)
                    height: parent.height

                    Repeater {
                        model: [["btFullscreen", "fullscreen"], ["btSmallscreen", "smallscreen"]]
                        AbstractButton {
                            id: switcher
                            required property var modelData
                            readonly property NodeProxy button: area.node.find(modelData[0])
                            objectName: modelData[0]
                            focusPolicy: Qt.StrongFocus
                            anchors.fill: parent
                            visible: button.shown
                            Accessible.name: Scene.labels[modelData[1]]
                            onClicked: button.click()
                            contentItem: Item {
                                MediaIcon {
                                    anchors.centerIn: parent
                                    name: switcher.modelData[1]
                                    width: 80
                                    height: 80
                                }
                            }

                            FocusRing {
                                target: switcher
                                shown: switcher.visualFocus
                                inside: true
                                light: true
                            }
                        }
                    }
                }
            }
        }
    }

    // What the volume keys show.
    Rectangle {
        objectName: "volumePopup"
        anchors.centerIn: parent
        width: 320
        height: 200
        radius: 40
        color: Theme.shade
        visible: area.popup.shown

        Row {
            anchors.centerIn: parent
            spacing: 20
            MediaIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: area.popup.media
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: area.popup.text
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodySize
                font.bold: true
                color: Theme.accentText
            }
        }
    }

    FocusRing {
        target: area
        shown: area.activeFocus && !area.pointerFocus
        inside: true
    }
}
