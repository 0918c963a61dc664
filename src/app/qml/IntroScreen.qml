import QtQuick
import Tolmo

// The intro screen: the intro clip, the version label, the identification panel and the
// problem panel.
ScreenCanvas {
    id: screen

    objectName: "Intro"
    backdrop: Theme.accent

    // The language button: the three marks, the one its node names (the panel's language now)
    // drawn in the accent colour and underlined, the others soft.
    component LanguageButton: ActionButton {
        id: languageButton

        outlined: true
        text: "PT · EN · ES"
        Accessible.name: text + (node && node.text.length > 0 ? " (" + node.text + ")" : "")

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 32
                GlobeIcon { anchors.verticalCenter: parent.verticalCenter }
                Repeater {
                    model: ["PT", "EN", "ES"]
                    Row {
                        required property string modelData
                        required property int index
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 32
                        Text {
                            visible: index > 0
                            text: "·"
                            textFormat: Text.PlainText
                            font.pixelSize: languageButton.font.pixelSize
                            color: Theme.outline
                        }
                        Text {
                            readonly property bool marked: languageButton.node
                                                           && languageButton.node.text === modelData
                            objectName: languageButton.objectName + "Mark" + modelData
                            text: modelData
                            textFormat: Text.PlainText
                            font.pixelSize: languageButton.font.pixelSize
                            font.bold: marked
                            font.underline: marked
                            color: marked ? Theme.accent : Theme.outline
                        }
                    }
                }
            }
        }
    }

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
        active: !Scene.mediaHeld
        source: "IntroVideo.qml"
    }

    IntroPanel {
        prefix: "Modal"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 780

        ActionButton {
            objectName: "btLogin"
            node: Scene.node("btLogin")
            text: "TOLMO login"
        }
        LanguageButton {
            objectName: "btLanguage"
            node: Scene.node("btLanguage")
        }
    }

    IntroPanel {
        prefix: "Login"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 780

        corner: CloseButton {
            objectName: "btCloseLogin"
            node: Scene.node("btCloseLogin")
        }
        LanguageButton {
            objectName: "btLanguageModule"
            node: Scene.node("btLanguageModule")
        }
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
