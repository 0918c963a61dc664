import Tolmo

// A yes/no decision, or the confirmation of a PPE or tool item: two large buttons, the one pressed
// highlighted.
YesNoRow {
    objectName: node.name
    visible: node.shown
}
