import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The download of a process, over its details: the title, a bar over the whole download with the
// media done and the bytes received under it, and Cancel.
OverlayCard {
    id: overlay

    readonly property NodeProxy bar: Scene.node("progressDownload")

    name: "panelDownload"
    titleName: "titleDownloadProcess"

    Column {
        width: parent.width
        spacing: 48

        ProgressBar {
            id: progress
            objectName: "progressDownload"
            width: parent.width
            height: 48
            from: 0
            to: overlay.bar.maxValue > 0 ? overlay.bar.maxValue : 1
            value: overlay.bar.value

            // A thick bar, seen at arm's length.
            background: Rectangle {
                implicitHeight: 48
                radius: height / 2
                color: Theme.line
            }
            contentItem: Item {
                implicitHeight: 48

                Rectangle {
                    width: Math.max(parent.height, parent.width * progress.visualPosition)
                    height: parent.height
                    radius: height / 2
                    visible: progress.visualPosition > 0
                    color: Theme.accent
                }
            }
        }

        NodeText {
            objectName: "textDownloadCount"
            node: Scene.node("textDownloadCount")
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: text.length > 0
        }

        ActionButton {
            objectName: "btCancelDownload"
            node: Scene.node("btCancelDownload")
            text: node.text
            outlined: true
            visible: node.shown
        }
    }
}
