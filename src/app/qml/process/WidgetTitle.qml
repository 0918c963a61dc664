import Tolmo

// The title of a content widget.
NodeText {
    font.pixelSize: 60
    font.bold: true
    lineHeight: 1.05
}
