import QtQuick

// The symbols of the media players, drawn: "play", "pause", "replay", "volumeMute", "volumeLow",
// "volumeMedium", "volumeHigh", "fullscreen", "smallscreen", "forward", "backward".
Canvas {
    id: icon

    property string name
    property color color: Theme.accentText

    width: 96
    height: 96
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const c = getContext("2d")
        const w = width, h = height
        c.reset()
        c.fillStyle = color
        c.strokeStyle = color
        c.lineWidth = w * 0.09
        c.lineCap = "round"
        c.lineJoin = "round"
        function speaker() {
            c.beginPath()
            c.moveTo(w * 0.12, h * 0.38)
            c.lineTo(w * 0.3, h * 0.38)
            c.lineTo(w * 0.52, h * 0.18)
            c.lineTo(w * 0.52, h * 0.82)
            c.lineTo(w * 0.3, h * 0.62)
            c.lineTo(w * 0.12, h * 0.62)
            c.closePath()
            c.fill()
        }
        function wave(r) {
            c.beginPath()
            c.arc(w * 0.5, h * 0.5, w * r, -Math.PI / 4, Math.PI / 4)
            c.stroke()
        }
        function corners(inward) {
            const a = 0.14, b = 0.4, d = inward ? -1 : 1
            const pts = [[a, a, 1, 1], [1 - a, a, -1, 1], [a, 1 - a, 1, -1], [1 - a, 1 - a, -1, -1]]
            for (const p of pts) {
                const x = (inward ? (p[0] < 0.5 ? b : 1 - b) : p[0]) * w
                const y = (inward ? (p[1] < 0.5 ? b : 1 - b) : p[1]) * h
                const sx = p[2] * d * w * 0.24, sy = p[3] * d * h * 0.24
                c.beginPath()
                c.moveTo(x + sx, y)
                c.lineTo(x, y)
                c.lineTo(x, y + sy)
                c.stroke()
            }
        }
        function triangle(x0, dir) {
            c.beginPath()
            c.moveTo(x0, h * 0.2)
            c.lineTo(x0 + dir * w * 0.4, h * 0.5)
            c.lineTo(x0, h * 0.8)
            c.closePath()
            c.fill()
        }
        switch (name) {
        case "play":
            triangle(w * 0.28, 1.2)
            break
        case "pause":
            c.fillRect(w * 0.24, h * 0.18, w * 0.18, h * 0.64)
            c.fillRect(w * 0.58, h * 0.18, w * 0.18, h * 0.64)
            break
        case "replay":
            c.beginPath()
            c.arc(w * 0.5, h * 0.52, w * 0.3, -Math.PI * 0.35, Math.PI * 1.35)
            c.stroke()
            c.beginPath()
            c.moveTo(w * 0.62, h * 0.06)
            c.lineTo(w * 0.8, h * 0.26)
            c.lineTo(w * 0.54, h * 0.32)
            c.closePath()
            c.fill()
            break
        case "volumeMute":
            speaker()
            c.beginPath()
            c.moveTo(w * 0.64, h * 0.36)
            c.lineTo(w * 0.9, h * 0.64)
            c.moveTo(w * 0.9, h * 0.36)
            c.lineTo(w * 0.64, h * 0.64)
            c.stroke()
            break
        case "volumeLow":
            speaker()
            wave(0.2)
            break
        case "volumeMedium":
            speaker()
            wave(0.2)
            wave(0.32)
            break
        case "volumeHigh":
            speaker()
            wave(0.2)
            wave(0.32)
            wave(0.44)
            break
        case "fullscreen":
            corners(false)
            break
        case "smallscreen":
            corners(true)
            break
        case "forward":
            triangle(w * 0.14, 1)
            triangle(w * 0.48, 1)
            break
        case "backward":
            triangle(w * 0.86, -1)
            triangle(w * 0.52, -1)
            break
        }
    }
}
