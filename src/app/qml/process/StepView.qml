pragma ComponentBehavior: Bound
import QtQuick
import Tolmo

// The paged step view: one panel per page, snapping, shown at the engine's current page. The
// engine decides the page, so a swipe moves nothing: Next and Back do.
ListView {
    id: view

    readonly property NodeProxy snap: Scene.node("Scroll-Snap")
    readonly property int wanted: Math.round(snap.value)

    function follow() {
        if (wanted >= 0 && wanted < count && currentIndex !== wanted)
            currentIndex = wanted
    }

    objectName: "Scroll-Snap"
    visible: snap.shown
    // Fades out when the process is left.
    opacity: Theme.openness(snap)
    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    preferredHighlightBegin: 0
    preferredHighlightEnd: width
    highlightMoveDuration: Theme.slideDuration
    highlightMoveVelocity: -1
    interactive: false
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    cacheBuffer: width
    model: Scene.node("pages").childModel

    // Each panel drawn by the template it was copied from.
    delegate: Loader {
        required property NodeProxy node

        objectName: node.name
        width: view.width
        height: view.height
        Component.onCompleted: {
            const file = node.templ === "panelBegin" ? "BeginPanel.qml"
                       : node.templ === "panelEnd" ? "EndPanel.qml" : "StepPanel.qml"
            setSource(file, { node: node })
        }
    }

    onWantedChanged: follow()
    onCountChanged: follow()
    Component.onCompleted: follow()
}
