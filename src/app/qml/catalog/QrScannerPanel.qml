import QtQuick
import QtMultimedia
import Tolmo

// The QR scanner, in place of the home panel: the live camera preview, or on a device without a
// camera the file picker of a picture of the code; below it the information view, whose own close
// counts as leaving without a code.
HomePanel {
    id: panel

    readonly property bool live: QrService.hasCamera

    name: "panelQrCode"
    titleName: "titleQrCodeScanner"
    backName: "btCloseQrCode"

    Rectangle {
        objectName: "qrPreview"
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        height: info.y - y - 48
        radius: Theme.radius
        color: panel.live ? "#000000" : Theme.surface
        border.width: 3
        border.color: Theme.line
        clip: true

        VideoOutput {
            id: preview
            anchors.fill: parent
            visible: panel.live
            fillMode: VideoOutput.PreserveAspectCrop
            Component.onCompleted: QrService.attachPreview(preview)

            Connections {
                target: QrService
                function onHasCameraChanged() {
                    QrService.attachPreview(preview)
                }
            }
        }
        // Where to hold the code.
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.7
            height: width
            visible: panel.live
            color: "transparent"
            radius: 24
            border.width: 8
            border.color: Theme.accentText
        }

        FilePicker {
            objectName: "qrPicker"
            anchors.fill: parent
            anchors.margins: 4
            visible: !panel.live
            folder: QrService.pickFolder
            nameFilters: QrService.nameFilters
            emptyText: Scene.node("textQrCodePickerEmpty").text
            onPicked: file => QrService.pick(file)
        }
    }

    Card {
        id: info
        objectName: "qrInfo"
        x: Theme.margin
        y: parent.height - height - 48
        width: parent.width - 2 * Theme.margin

        Item {
            width: parent.width
            height: Math.max(hint.implicitHeight, closeInfo.height)

            NodeText {
                id: hint
                node: Scene.node("textQrCodeScanner")
                width: parent.width - closeInfo.width - 32
                font.pixelSize: Theme.labelSize
                color: Theme.inkSoft
            }
            CloseButton {
                id: closeInfo
                objectName: "btCloseQrcodeInfo"
                anchors.right: parent.right
                node: Scene.node("btCloseQrcodeInfo")
            }
        }
        NodeText {
            node: Scene.node("textQrCodeNoCode")
            width: parent.width
            visible: QrService.noCode && node.text.length > 0
            font.pixelSize: Theme.labelSize
            font.bold: true
            color: Theme.accent
        }
    }
}
