import QtQuick
import Tolmo

// The process screen: the header with the step title, the page marks, the paged step view, the
// notices that hold Next back, Back and Next, and over them the menu, the full-screen picture, the
// evidence capture and the message panel.
ScreenCanvas {
    id: screen

    readonly property int navigationWidth: 1440 - 2 * Theme.margin
    // The room the notices take is kept while a step stays in view, so that answering it (which
    // takes a notice away) moves nothing on the panel; the next page measures it again. What the
    // answers leave of it the notices' frame fills with a quiet line saying the step is answered.
    property real noticeRoom: 0
    readonly property real noticeHeight: notices.naturalHeight
    // Where the room of the notices begins; the foot of the window above Back and Next without it.
    readonly property real noticeTop: noticeRoom > 0 ? navigation.y - 32 - noticeRoom : navigation.y

    objectName: "Process"
    backdrop: Theme.page
    onNoticeHeightChanged: noticeRoom = Math.max(noticeRoom, noticeHeight)

    // Tab: the header's menu, the step's controls and answers, Back and Next, as they read.
    TabWalk {}

    ProcessHeader {
        id: header
        width: 1440
        onExpand: entries => fullText.show(entries)
    }

    PageMarks {
        id: marks
        y: header.height + 36
        width: 1440
        height: 40
    }

    StepView {
        id: steps
        y: marks.y + marks.height + 20
        width: 1440
        height: (held.visible ? held.y : screen.noticeTop) - 24 - y
        onWantedChanged: measure.restart()
    }

    // Once the new page has set its notices: the changes of one frame arrive in no set order.
    Timer {
        id: measure
        interval: 0
        onTriggered: screen.noticeRoom = notices.naturalHeight
    }

    // The captures the step holds, above the notices.
    StepEvidence {
        id: held
        x: Theme.margin
        y: (screen.noticeRoom > 0 ? screen.noticeTop - 24 : navigation.y - 32) - height
        width: screen.navigationWidth
    }

    NoticeStack {
        id: notices
        room: screen.noticeRoom
        x: Theme.margin
        y: navigation.y - 32 - height
        width: screen.navigationWidth
        onExpand: entries => fullText.show(entries)
    }

    Row {
        id: navigation
        x: Theme.margin
        y: 2560 - 72 - height
        spacing: 48

        ActionButton {
            objectName: "btBack"
            node: Scene.node("btBack")
            outlined: true
            width: (screen.navigationWidth - navigation.spacing) / 2
            implicitHeight: Theme.navigationTarget(168)
            text: Scene.labels.back
            glyph: Component {
                ChevronIcon {
                    pointsLeft: true
                    opacity: enabled ? 1 : 0.35
                }
            }
        }
        ActionButton {
            objectName: "btNext"
            node: Scene.node("btNext")
            width: (screen.navigationWidth - navigation.spacing) / 2
            implicitHeight: Theme.navigationTarget(168)
            text: Scene.labels.next
            glyph: Component {
                ChevronIcon {
                    color: Theme.accentText
                    opacity: enabled ? 1 : 0.6
                }
            }
        }
    }

    FullTextPanel {
        id: fullText
        width: 1440
        height: 2560
    }
    ProcessMenu {
        width: 1440
        height: 2560
    }
    FullScreenPicture {
        width: 1440
        height: 2560
    }
    EvidenceCapture {
        width: 1440
        height: 2560
    }
    VideoFullScreen {
        width: 1440
        height: 2560
    }
    ModalMessage {
        width: 1440
        height: 2560
    }
}
