pragma ComponentBehavior: Bound
import QtQuick
import Tolmo

// The intro's identification and login panels, each with its language button. Loaded by the intro
// screen after the start's first frame.
Item {
    id: panels

    // One mark of the language button, after a dot but for the first. Its own component: an id
    // inside the button's contentItem would make that deferred property immediate.
    component LanguageMark: Row {
        id: mark

        required property string modelData
        required property int index
        required property ActionButton button

        spacing: 32
        Text {
            visible: mark.index > 0
            text: "·"
            textFormat: Text.PlainText
            font.pixelSize: mark.button.font.pixelSize
            color: Theme.outline
        }
        Text {
            readonly property bool marked: mark.button.node && mark.button.node.text === mark.modelData
            objectName: mark.button.objectName + "Mark" + mark.modelData
            text: mark.modelData
            textFormat: Text.PlainText
            font.pixelSize: mark.button.font.pixelSize
            font.bold: marked
            font.underline: marked
            color: marked ? Theme.accent : Theme.outline
        }
    }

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
                    LanguageMark {
                        button: languageButton
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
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
}
