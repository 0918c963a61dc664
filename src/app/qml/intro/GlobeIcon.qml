import QtQuick

// A globe drawn in lines, for the language buttons.
Canvas {
    id: globe

    property color color: Theme.ink

    width: 84
    height: 84
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const w = width, h = height, r = Math.min(w, h) / 2 - 4
        ctx.reset()
        ctx.strokeStyle = globe.color
        ctx.lineWidth = 6
        ctx.beginPath()
        ctx.arc(w / 2, h / 2, r, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.beginPath()
        ctx.ellipse(w / 2 - r * 0.45, h / 2 - r, r * 0.9, 2 * r)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(w / 2, h / 2 - r)
        ctx.lineTo(w / 2, h / 2 + r)
        ctx.moveTo(w / 2 - r, h / 2)
        ctx.lineTo(w / 2 + r, h / 2)
        ctx.moveTo(w / 2 - r * 0.85, h / 2 - r * 0.5)
        ctx.lineTo(w / 2 + r * 0.85, h / 2 - r * 0.5)
        ctx.moveTo(w / 2 - r * 0.85, h / 2 + r * 0.5)
        ctx.lineTo(w / 2 + r * 0.85, h / 2 + r * 0.5)
        ctx.stroke()
    }
}
