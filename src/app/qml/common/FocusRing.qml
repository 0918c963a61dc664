import QtQuick
import Tolmo

// The mark of the control the keyboard has reached: a thick accent ring around `target` (the
// control's drawn shape, or the control), a gap outside it; or just inside its edge where the
// control sits in a clipped strip (`inside`). Shown while `shown`, which a control binds to its
// visualFocus (focus from Tab, not from a tap). `light` draws it white, for a dark ground.
Rectangle {
    id: ring

    property Item target: parent
    property bool shown: false
    property bool inside: false
    property bool light: false
    readonly property real thickness: 16
    readonly property real outset: inside ? -4 : 12 + thickness
    // Follows a drawn shape with corners (a Rectangle); an item without them has none.
    readonly property var shape: target
    readonly property real targetRadius: shape && shape.radius !== undefined ? shape.radius : 0

    objectName: "focusRing"
    anchors.fill: target
    anchors.margins: -outset
    radius: Math.max(0, targetRadius + outset)
    color: "transparent"
    border.width: thickness
    border.color: light ? Theme.accentText : Theme.accent
    visible: shown && target !== null
    z: 100
}
