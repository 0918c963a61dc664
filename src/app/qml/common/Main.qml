import QtQuick
import QtQuick.Controls.Material
import Tolmo

ApplicationWindow {
    id: window

    // Compiled ahead, held so that the engine keeps their types.
    property var screensAhead: []

    // The screens the start does not show compile after its first frame, on the QML loader's
    // thread: the first frame waits for the intro's types alone, and a change of screen finds its
    // types ready (one that comes sooner finishes compiling them at once).
    function compileAhead() {
        if (Scene.startHeld || screensAhead.length > 0)
            return
        screensAhead = [Qt.createComponent("HomeScreen.qml", Component.Asynchronous),
                        Qt.createComponent("ProcessScreen.qml", Component.Asynchronous)]
    }

    objectName: "mainWindow"
    width: 720
    height: 1280
    visible: true
    title: "TOLMO process"
    color: Theme.page

    Material.theme: Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.accent

    // One QML file per screen, picked by the screen the module shows, each compiled when first
    // needed.
    Loader {
        objectName: "screenLoader"
        anchors.fill: parent
        source: {
            switch (Scene.screenName) {
            case "Intro": return "IntroScreen.qml"
            case "Home": return "HomeScreen.qml"
            case "Process": return "ProcessScreen.qml"
            default: return ""
            }
        }
    }

    Connections {
        target: Scene
        function onStartHeldChanged() { window.compileAhead() }
    }
    Component.onCompleted: compileAhead()
}
