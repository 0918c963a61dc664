import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The notices that hold Next back, one line each in one frame. When a line is cut, a tap on the
// frame shows every notice in full (`expand`).
Item {
    id: stack

    readonly property var banners: [compliance, evidence, warning]
    // Read from the nodes: a banner inside a hidden frame reports itself hidden.
    readonly property bool anyShown: compliance.node.shown || evidence.node.shown || warning.node.shown
    readonly property bool anyCut: (compliance.node.shown && compliance.cut) || (evidence.node.shown && evidence.cut)
                                   || (warning.node.shown && warning.cut)

    signal expand(var entries)

    objectName: "notices"
    // A frame that takes a tap is tall enough for a gloved finger.
    height: anyShown ? Math.max(column.implicitHeight + 2 * 12, anyCut ? Theme.target(0) : 0) : 0
    visible: anyShown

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
            color: frame.down ? "#ffe7a6" : "#fff4d6"
            border.width: 5
            border.color: "#e0a100"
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

        ComplianceWarningPanel {
            id: compliance
            width: parent.width
        }
        EvidencePanel {
            id: evidence
            width: parent.width
        }
        WarningPanel {
            id: warning
            width: parent.width
        }
    }
}
