import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The evidence request of a step: which capture is asked for, and the button that makes it.
NoticeBanner {
    id: panel

    readonly property NodeProxy capture: Scene.node("btEvidence")

    node: Scene.node("evidence")
    title: Scene.node("titleEvidence_t")
    body: Scene.node("textEvidence_t")

    Button {
        id: captureButton
        objectName: "btEvidence"
        width: Theme.target(200)
        height: Theme.target(136)
        visible: panel.capture.shown
        enabled: panel.capture.interactable
        Accessible.name: Scene.labels.capture
        onClicked: panel.capture.click()

        contentItem: Item {
            CameraIcon {
                anchors.centerIn: parent
            }
        }
        background: Rectangle {
            radius: Theme.radius
            color: captureButton.down ? Theme.accentDark : Theme.accent
            opacity: captureButton.enabled ? 1 : 0.45
        }

        FocusRing {
            target: captureButton.background
            shown: captureButton.visualFocus
        }
    }
}
