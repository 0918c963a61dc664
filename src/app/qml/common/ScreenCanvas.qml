import QtQuick

// A screen laid out on the 1440 x 2560 reference canvas, scaled to fit the window and centred;
// the backdrop fills what the canvas leaves free. Sized by its Loader.
Item {
    id: frame

    property color backdrop: Theme.page
    default property alias content: canvas.data
    readonly property real canvasScale: canvas.scale

    Rectangle {
        anchors.fill: parent
        color: frame.backdrop
    }

    Item {
        id: canvas
        width: 1440
        height: 2560
        transformOrigin: Item.TopLeft
        scale: Math.min(frame.width / width, frame.height / height)
        x: (frame.width - width * scale) / 2
        y: (frame.height - height * scale) / 2
        clip: true
    }

    onCanvasScaleChanged: Theme.canvasScale = canvasScale
    Component.onCompleted: Theme.canvasScale = canvasScale
}
