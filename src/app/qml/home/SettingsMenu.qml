import QtQuick
import Tolmo

// The settings menu: the session's language and region, the session QR code, the usage
// information and the way out of the module.
OverlayCard {
    name: "panelMenu"
    titleName: "titleMenu"
    closeName: "btCloseMenu"
    shadeName: "btCloseAll"

    Column {
        width: parent.width
        spacing: 28

        NodeText {
            node: Scene.node("textMenu")
            width: parent.width
            bottomPadding: 20
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
        SettingsEntry {
            entry: "Language"
        }
        SettingsEntry {
            entry: "Local"
        }
        SettingsEntry {
            entry: "Qr"
        }
        SettingsEntry {
            entry: "Info"
        }
        SettingsEntry {
            entry: "Exit"
        }
    }
}
