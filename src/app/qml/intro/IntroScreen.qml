pragma ComponentBehavior: Bound
import QtQuick
import Tolmo

// The intro screen: the intro clip, the version label, the identification panel and the
// problem panel.
ScreenCanvas {
    id: screen

    objectName: "Intro"
    backdrop: Theme.accent

    Column {
        objectName: "brand"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 250
        spacing: 8
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "TOLMO"
            textFormat: Text.PlainText
            font.pixelSize: 190
            font.bold: true
            color: Theme.accentText
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "process"
            textFormat: Text.PlainText
            font.pixelSize: 108
            font.bold: true
            color: Theme.accentText
        }
    }

    // Made after the start's first frame: its video item loads the media back end.
    Loader {
        objectName: "introVideoLoader"
        width: 1440
        height: 2560
        active: !Scene.startHeld
        source: "IntroVideo.qml"
    }

    // The panels show after the clip: made after the start's first frame, which does without
    // their buttons and texts.
    Loader {
        objectName: "introPanelsLoader"
        width: 1440
        height: 2560
        active: !Scene.startHeld
        source: "IntroPanels.qml"
    }

    Text {
        readonly property NodeProxy node: Scene.node("versionLabel")
        objectName: "versionLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2560 - Theme.margin - height
        visible: node.shown
        text: node.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.labelSize
        font.bold: true
        color: Theme.accentText
        style: Text.Outline
        styleColor: "#60000000"
    }
}
