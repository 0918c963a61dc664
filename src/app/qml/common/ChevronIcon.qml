import QtQuick

// An arrow head for Back (pointing left) and Next (pointing right).
Canvas {
    id: chevron

    property color color: Theme.ink
    property bool pointsLeft: false

    width: 64
    height: 80
    onColorChanged: requestPaint()
    onPointsLeftChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const w = width, h = height, m = 12
        ctx.reset()
        ctx.strokeStyle = chevron.color
        ctx.lineWidth = 14
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        if (pointsLeft) {
            ctx.moveTo(w - m, m)
            ctx.lineTo(m, h / 2)
            ctx.lineTo(w - m, h - m)
        } else {
            ctx.moveTo(m, m)
            ctx.lineTo(w - m, h / 2)
            ctx.lineTo(m, h - m)
        }
        ctx.stroke()
    }
}
