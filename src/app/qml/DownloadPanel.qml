import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The download of a process, over its details: the title and a bar that follows the transfer
// running now.
OverlayCard {
    id: overlay

    readonly property NodeProxy bar: Scene.node("progressDownload")

    name: "panelDownload"
    titleName: "titleDownloadProcess"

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
}
