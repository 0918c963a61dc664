import QtQuick
import Tolmo

// The process screen: the header with the step title, the page marks, the paged step view, the
// notices that hold Next back, Back and Next, and over them the menu, the full-screen picture, the
// evidence capture and the message panel.
ScreenCanvas {
    id: screen

    readonly property int navigationWidth: 1440 - 2 * Theme.margin

    objectName: "Process"
    backdrop: Theme.page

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
        height: (held.visible ? held.y : notices.height > 0 ? notices.y : navigation.y) - 24 - y
    }

    // The captures the step holds, above the notices.
    StepEvidence {
        id: held
        x: Theme.margin
        y: (notices.height > 0 ? notices.y - 24 : navigation.y - 32) - height
        width: screen.navigationWidth
    }

    NoticeStack {
        id: notices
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
