pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtMultimedia
import Tolmo

// The evidence capture, over the process screen while the camera service waits: the live camera
// with its shutter, or on a device without a camera the file picker; then what was taken or
// picked, to use or to take again. Closing it cancels the capture.
Item {
    id: overlay

    readonly property bool open: CameraService.pending
    readonly property bool live: CameraService.hasCamera && !CameraService.reviewing
    // Waiting for a file, also again after "another file".
    readonly property bool picking: open && !CameraService.hasCamera && !CameraService.reviewing

    objectName: "panelCapture"
    visible: open
    // Each capture starts in the pictures (or videos) folder, wherever the last one was browsed.
    onOpenChanged: {
        if (open)
            picker.folder = CameraService.pickFolder
    }

    component RoundButton: Button {
        id: round
        property color fill: Theme.surface
        width: Theme.target(152)
        height: width
        background: Rectangle {
            radius: width / 2
            color: round.down ? Qt.darker(round.fill, 1.15) : round.fill
            border.width: 4
            border.color: Theme.outline
        }

        FocusRing {
            target: round.background
            shown: round.visualFocus
        }
    }

    component WideButton: Button {
        id: wide
        property bool outlined: false
        implicitHeight: Theme.target(168)
        font.pixelSize: Theme.buttonTextSize
        font.bold: true
        Accessible.name: text
        contentItem: Text {
            text: wide.text
            textFormat: Text.PlainText
            font: wide.font
            color: wide.outlined ? Theme.ink : Theme.accentText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: Theme.radius
            color: wide.outlined ? (wide.down ? Theme.line : Theme.surface) : (wide.down ? Theme.accentDark : Theme.accent)
            border.width: wide.outlined ? 4 : 0
            border.color: Theme.outline
        }

        FocusRing {
            target: wide.background
            shown: wide.visualFocus
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.page

        MouseArea {
            anchors.fill: parent
        }
    }

    NodeText {
        id: title
        node: Scene.node("titleCapture_t")
        x: Theme.margin
        y: Theme.margin
        width: close.x - x - 40
        font.pixelSize: Theme.titleSize
        font.bold: true
    }

    RoundButton {
        id: close
        objectName: "btCaptureClose"
        x: parent.width - width - Theme.margin
        y: Theme.margin - 24
        Accessible.name: Scene.labels.close
        onClicked: CameraService.cancel()

        contentItem: Item {
            Repeater {
                model: [45, -45]
                Rectangle {
                    required property int modelData
                    anchors.centerIn: parent
                    width: parent ? parent.width * 0.6 : 0
                    height: 10
                    radius: 5
                    rotation: modelData
                    color: Theme.ink
                }
            }
        }
    }

    NodeText {
        id: instruction
        node: Scene.node("textCapture_t")
        x: Theme.margin
        y: Math.max(title.y + title.height, close.y + close.height) + 40
        width: parent.width - 2 * Theme.margin
        color: Theme.inkSoft
    }

    // What the camera sees, what was taken, or where a file will be picked.
    Rectangle {
        id: stage
        objectName: "captureStage"
        x: Theme.margin
        y: instruction.y + instruction.height + 56
        width: parent.width - 2 * Theme.margin
        height: (overlay.picking ? parent.height - 96 : buttons.y - 56) - y
        radius: Theme.radius
        color: overlay.picking ? Theme.surface : "#000000"
        border.width: overlay.picking ? 4 : 0
        border.color: Theme.line
        clip: true

        VideoOutput {
            id: viewfinder
            anchors.fill: parent
            visible: overlay.live
            fillMode: VideoOutput.PreserveAspectFit
            Component.onCompleted: CameraService.attachViewfinder(viewfinder)

            // A camera plugged in later shows here too.
            Connections {
                target: CameraService
                function onHasCameraChanged() {
                    CameraService.attachViewfinder(viewfinder)
                }
            }
        }

        Image {
            objectName: "capturePreview"
            anchors.fill: parent
            anchors.margins: 8
            visible: CameraService.reviewing && !CameraService.video
            source: visible ? CameraService.preview : ""
            sourceSize.width: 1440
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.cardPadding
            spacing: 40
            visible: CameraService.reviewing && CameraService.video

            CameraIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                scale: 2.5
            }
            Item {
                width: 1
                height: 60
            }
            Text {
                objectName: "capturePreviewName"
                width: parent.width
                visible: CameraService.reviewing
                text: CameraService.previewName
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodySize
                color: Theme.accentText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
            }
        }

        FilePicker {
            id: picker
            anchors.fill: parent
            anchors.margins: 4
            visible: overlay.picking
            folder: CameraService.pickFolder
            nameFilters: CameraService.nameFilters
            emptyText: Scene.node("textPickerEmpty_t").text
            onPicked: file => CameraService.pick(file)
        }
    }

    Row {
        id: buttons
        x: Theme.margin
        y: parent.height - 96 - height
        width: parent.width - 2 * Theme.margin
        height: Theme.target(168)
        spacing: 48

        // Live camera: the shutter, or the record and stop button.
        Item {
            width: parent.width
            height: parent.height
            visible: overlay.live

            RoundButton {
                objectName: "btCaptureShoot"
                anchors.centerIn: parent
                width: Theme.target(176)
                fill: CameraService.video ? Theme.accent : Theme.surface
                Accessible.name: CameraService.video ? (CameraService.recording ? Scene.labels.stopRecording : Scene.labels.record) : Scene.labels.takePhoto
                onClicked: CameraService.shoot()

                contentItem: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: CameraService.recording ? parent.width * 0.36 : parent.width * 0.62
                        height: width
                        radius: CameraService.recording ? 12 : width / 2
                        color: CameraService.video ? Theme.accentText : Theme.accent
                    }
                }
            }
        }

        WideButton {
            objectName: "btCaptureAgain"
            width: (parent.width - parent.spacing) / 2
            visible: CameraService.reviewing
            outlined: true
            text: Scene.node("btCaptureAgain_t").text
            onClicked: CameraService.retake()
        }
        WideButton {
            objectName: "btCaptureUse"
            width: (parent.width - parent.spacing) / 2
            visible: CameraService.reviewing
            text: Scene.node("btCaptureUse_t").text
            onClicked: CameraService.use()
        }
    }
}
