import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The notices that hold Next back, one line each in one frame. When a line is cut, a tap on the
// frame shows every notice in full (`expand`). The frame keeps the `room` the page gave it, so that
// an answer that takes a notice away moves nothing; once every notice of the page has gone, the
// room says quietly that the step is answered.
Item {
    id: stack

    readonly property var banners: [compliance, evidence, warning]
    // Read from the nodes: a banner inside a hidden frame reports itself hidden.
    readonly property bool anyShown: compliance.node.shown || evidence.node.shown || warning.node.shown
    readonly property bool anyCut: (compliance.node.shown && compliance.cut) || (evidence.node.shown && evidence.cut)
                                   || (warning.node.shown && warning.cut)

    readonly property bool titlesYield: (compliance.node.shown && compliance.crowded) || (evidence.node.shown && evidence.crowded)
                                        || (warning.node.shown && warning.crowded)
    // The height the shown notices need; a frame that takes a tap is tall enough for a gloved finger.
    readonly property real naturalHeight: anyShown ? Math.max(column.implicitHeight + 2 * 12,
                                                              anyCut ? Theme.target(0) : 0) : 0
    property real room: 0
    readonly property bool ready: !anyShown && room > 0 && Scene.node("btNext").interactable

    signal expand(var entries)

    objectName: "notices"
    height: Math.max(naturalHeight, room)
    visible: anyShown || ready

    AbstractButton {
        id: frame
        objectName: "btNoticesExpand"
        anchors.fill: parent
        enabled: stack.anyCut
        Accessible.name: Scene.labels.expand
        onClicked: {
            const list = []
            for (const b of stack.banners)
                if (b.node.shown)
                    list.push(b.entry)
            stack.expand(list)
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            radius: Theme.radius
            color: stack.ready ? "transparent" : frame.down ? "#ffe7a6" : "#fff4d6"
            border.width: stack.ready ? 3 : 5
            border.color: stack.ready ? Theme.line : "#e0a100"
        }

        FocusRing {
            target: frame.background
            shown: frame.visualFocus
        }
    }

    Column {
        id: column
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        visible: stack.anyShown

        ComplianceWarningPanel {
            id: compliance
            width: parent.width
            titleYields: stack.titlesYield
        }
        EvidencePanel {
            id: evidence
            width: parent.width
            titleYields: stack.titlesYield
        }
        WarningPanel {
            id: warning
            width: parent.width
            titleYields: stack.titlesYield
        }
    }

    Row {
        objectName: "noticesReady"
        anchors.centerIn: parent
        visible: stack.ready
        spacing: 24

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2713"
            textFormat: Text.PlainText
            font.pixelSize: Theme.labelSize
            font.bold: true
            color: "#2e7d32"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, stack.width - 160)
            text: Scene.labels.readyToGoOn
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
    }
}
