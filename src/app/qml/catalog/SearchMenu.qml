import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The search menu: a process by its QR code, by its TOLMO or local code, by its name, or the
// processes of an equipment found by name.
HomePanel {
    id: panel

    name: "panelSearch"
    titleName: "titleSearch"
    backName: "btCloseSearch"

    Flickable {
        x: Theme.margin
        y: panel.contentTop
        width: parent.width - 2 * Theme.margin
        height: parent.height - y
        contentHeight: entries.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: entries
            width: parent.width
            spacing: 32

            Repeater {
                model: [["btQrCodeSearch", "QrCodeSearch", "\u25A3"], ["btPlaneCodeSearch", "PlaneCodeSearch", "#"],
                    ["btNamePlaneSearch", "NamePlaneSearch", "Aa"], ["btNameEquipSearch", "NameEquipSearch", "\u2699"]]

                MenuEntry {
                    required property var modelData
                    name: modelData[0]
                    titleName: "title" + modelData[1]
                    textName: "text" + modelData[1]
                    sign: modelData[2]
                }
            }
        }
    }
}
