import QtQuick

// The home screen's icons, drawn in lines: the icon bar's entries and the kinds of process.
Canvas {
    id: icon

    // activities, search, execute, delete, modules, instructions, menu, maintenance, inspection,
    // process (another type)
    property string kind
    property color color: Theme.ink

    width: 96
    height: 96
    onColorChanged: requestPaint()
    onKindChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const w = width, h = height, s = Math.min(w, h) / 96
        ctx.reset()
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 8 * s
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.translate((w - 96 * s) / 2, (h - 96 * s) / 2)
        ctx.scale(s, s)
        ctx.beginPath()
        switch (icon.kind) {
        case "activities":  // a calendar
            ctx.rect(12, 20, 72, 64)
            ctx.moveTo(12, 40); ctx.lineTo(84, 40)
            ctx.moveTo(32, 10); ctx.lineTo(32, 28)
            ctx.moveTo(64, 10); ctx.lineTo(64, 28)
            ctx.stroke()
            ctx.fillRect(28, 52, 12, 12)
            ctx.fillRect(56, 52, 12, 12)
            break
        case "search":  // a magnifier
            ctx.arc(40, 40, 26, 0, 2 * Math.PI)
            ctx.moveTo(60, 60); ctx.lineTo(86, 86)
            ctx.stroke()
            break
        case "execute":  // play
            ctx.moveTo(28, 14); ctx.lineTo(80, 48); ctx.lineTo(28, 82); ctx.closePath()
            ctx.stroke()
            break
        case "delete":  // a bin
            ctx.moveTo(12, 24); ctx.lineTo(84, 24)
            ctx.moveTo(36, 24); ctx.lineTo(38, 12); ctx.lineTo(58, 12); ctx.lineTo(60, 24)
            ctx.moveTo(22, 24); ctx.lineTo(28, 86); ctx.lineTo(68, 86); ctx.lineTo(74, 24)
            ctx.moveTo(40, 40); ctx.lineTo(40, 70)
            ctx.moveTo(56, 40); ctx.lineTo(56, 70)
            ctx.stroke()
            break
        case "modules":  // four tiles
            ctx.rect(12, 12, 30, 30); ctx.rect(54, 12, 30, 30)
            ctx.rect(12, 54, 30, 30); ctx.rect(54, 54, 30, 30)
            ctx.stroke()
            break
        case "instructions":  // "i" in a circle
            ctx.arc(48, 48, 38, 0, 2 * Math.PI)
            ctx.moveTo(48, 44); ctx.lineTo(48, 70)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(48, 28, 6, 0, 2 * Math.PI)
            ctx.fill()
            break
        case "menu":  // three sliders
            for (let i = 0; i < 3; ++i) {
                ctx.moveTo(10, 20 + i * 28)
                ctx.lineTo(86, 20 + i * 28)
            }
            ctx.stroke()
            for (let i = 0; i < 3; ++i) {
                const y = 20 + i * 28, knob = [62, 30, 54][i]
                ctx.beginPath()
                ctx.arc(knob, y, 10, 0, 2 * Math.PI)
                ctx.fill()
            }
            break
        case "maintenance":  // a cog
            ctx.arc(48, 48, 22, 0, 2 * Math.PI)
            ctx.moveTo(56, 48)
            ctx.arc(48, 48, 8, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.lineWidth = 14
            ctx.lineCap = "butt"
            ctx.beginPath()
            for (let i = 0; i < 8; ++i) {
                const a = i * Math.PI / 4
                ctx.moveTo(48 + 24 * Math.cos(a), 48 + 24 * Math.sin(a))
                ctx.lineTo(48 + 38 * Math.cos(a), 48 + 38 * Math.sin(a))
            }
            ctx.stroke()
            break
        case "inspection":  // a clipboard with a tick
            ctx.rect(18, 16, 60, 72)
            ctx.moveTo(36, 12); ctx.lineTo(60, 12)
            ctx.moveTo(32, 54); ctx.lineTo(44, 66); ctx.lineTo(66, 40)
            ctx.stroke()
            break
        case "process":  // a sheet with lines: a process of another type
            ctx.rect(22, 14, 52, 68)
            ctx.moveTo(34, 34); ctx.lineTo(62, 34)
            ctx.moveTo(34, 48); ctx.lineTo(62, 48)
            ctx.moveTo(34, 62); ctx.lineTo(52, 62)
            ctx.stroke()
            break
        }
    }
}
