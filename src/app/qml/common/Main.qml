import QtQuick
import QtQuick.Controls.Material
import Tolmo

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 720
    height: 1280
    visible: true
    title: "TOLMO process"
    color: Theme.page

    Material.theme: Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.accent

    // One QML file per screen, picked by the screen the module shows.
    Loader {
        objectName: "screenLoader"
        anchors.fill: parent
        sourceComponent: {
            switch (Scene.screenName) {
            case "Intro": return introScreen
            case "Home": return homeScreen
            case "Process": return processScreen
            default: return null
            }
        }
    }

    Component {
        id: introScreen
        IntroScreen {}
    }
    Component {
        id: homeScreen
        HomeScreen {}
    }
    Component {
        id: processScreen
        ProcessScreen {}
    }
}
