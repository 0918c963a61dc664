import QtQuick
import Tolmo

// The session's QR code, which another kind of device reads to log in with the same session: the
// explanation and the code, as wide as the module sets it and scaled into the card.
OverlayCard {
    id: overlay

    readonly property NodeProxy image: Scene.node("imageQrCode")

    name: "panelQrEncode"
    titleName: "titleQrCode"
    closeName: "btCloseQrEncode"

    Column {
        width: parent.width
        spacing: 48

        NodeText {
            node: Scene.node("textQrCode")
            width: parent.width
            lineHeight: 1.25
            color: Theme.inkSoft
        }
        NodePicture {
            node: overlay.image
            visible: overlay.image.shown
            anchors.horizontalCenter: parent.horizontalCenter
            // The module's figure is in canvas units; the card is narrower than the canvas.
            width: Math.min(parent.width, overlay.image.width)
            height: overlay.image.width > 0 ? width * overlay.image.height / overlay.image.width : 0
            smooth: false
            mipmap: false
        }
    }
}
