pragma Singleton
import QtQuick

// Colours, type sizes and motion of every screen. Sizes are units of the 1440 x 2560 canvas.
QtObject {
    readonly property color accent: "#ac1e1e"
    readonly property color accentDark: "#7d1414"
    readonly property color accentText: "#ffffff"
    readonly property color ink: "#141414"
    readonly property color inkSoft: "#2e2e2e"
    readonly property color surface: "#ffffff"
    readonly property color page: "#f1f1f1"
    readonly property color outline: "#5c5c5c"
    readonly property color line: "#d6d6d6"
    readonly property color accentSoft: "#f6e3e3"
    readonly property color shade: "#99000000"

    readonly property int margin: 96
    readonly property int titleSize: 80
    readonly property int bodySize: 56
    readonly property int buttonTextSize: 54
    readonly property int labelSize: 46
    readonly property int radius: 40
    readonly property int cardPadding: 56
    // Length of the step view's slide to another panel, in milliseconds.
    readonly property int slideDuration: 280

    // Canvas units per device pixel follow the window; set by ScreenCanvas.
    property real canvasScale: 1

    // Device pixels per dp: the window is a 360 x 640 dp phone drawn at 2x.
    readonly property real dp: 2
    // The least side of a touch target for a gloved finger, and of Next and Back, in device pixels.
    readonly property int minTarget: 48 * dp
    readonly property int navigationMinTarget: 56 * dp

    // A touch target of `units`, never under minTarget device pixels.
    function target(units) {
        return Math.max(units, minTarget / Math.max(canvasScale, 0.01))
    }
    // Next and Back: never under navigationMinTarget device pixels.
    function navigationTarget(units) {
        return Math.max(units, navigationMinTarget / Math.max(canvasScale, 0.01))
    }

    function ease(p) {
        return 1 - Math.pow(1 - p, 3)
    }

    // How open a panel looks, from its node: opening clips ("Open", "intro") run it from 0 to 1,
    // closing clips ("Close", "outro") back; a closed panel stays hidden until it opens again.
    function openness(n) {
        if (!n || !n.active)
            return 0
        if (n.clip === "Open" || n.clip === "intro")
            return n.clipPlaying ? ease(n.clipProgress) : 1
        if (n.clip === "Close" || n.clip === "outro")
            return n.clipPlaying ? 1 - ease(n.clipProgress) : 0
        return 1
    }

    // A text block replaying its "Appear" clip fades and slides in.
    function appearance(n) {
        return n && n.clip === "Appear" && n.clipPlaying ? ease(n.clipProgress) : 1
    }
}
