import QtQuick
import QtQuick.Controls.Material

// The second baseline of the cold-start benchmark: the bare window drawn with the Controls style
// the module uses (Material, light, the module's accent) and one of its buttons, so that what
// the style costs is told apart from what the module adds.
ApplicationWindow {
    width: 720
    height: 1280
    visible: true
    color: "#f2f2f2"

    Material.theme: Material.Light
    Material.accent: "#ac1e1e"
    Material.primary: "#ac1e1e"

    Rectangle {
        width: parent.width
        height: 320
        color: "#ac1e1e"

        Text {
            x: 48
            y: 120
            text: "Olá, Ana Souza"
            color: "white"
            font.pixelSize: 56
            font.bold: true
        }
    }

    Button {
        x: 48
        y: 400
        text: "TOLMO login"
        highlighted: true
    }
}
