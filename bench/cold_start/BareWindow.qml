import QtQuick

// The baseline of the cold-start benchmark: a window with a title bar's worth of text, as little
// Qt Quick as a first frame needs.
Window {
    width: 720
    height: 1280
    visible: true
    color: "#f2f2f2"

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
}
