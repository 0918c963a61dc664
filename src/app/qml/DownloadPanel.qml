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
        objectName: "progressDownload"
        width: parent.width
        height: 48
        from: 0
        to: overlay.bar.maxValue > 0 ? overlay.bar.maxValue : 1
        value: overlay.bar.value
    }
}
