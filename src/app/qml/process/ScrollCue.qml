import QtQuick
import QtQuick.Controls.Material
import Tolmo

// Over the foot of a scrolling panel while more of it lies below: a fade and a chevron, whose tap
// scrolls most of a page on. Fills the panel; takes no taps but the chevron's.
Item {
    id: cue

    required property Flickable flick
    // originY is not 0 in a list view whose first rows were laid out again.
    readonly property bool moreBelow: flick.contentY - flick.originY < flick.contentHeight - flick.height - 1

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 160
        visible: cue.moreBelow
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#00f1f1f1"
            }
            GradientStop {
                position: 1
                color: Theme.page
            }
        }
    }

    NumberAnimation {
        id: scroll
        target: cue.flick
        property: "contentY"
        duration: Theme.slideDuration
        easing.type: Easing.OutCubic
    }

    Button {
        id: button
        objectName: "moreBelow"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: Theme.target(120)
        height: width
        visible: cue.moreBelow
        Accessible.name: Scene.labels.moreBelow
        onClicked: {
            scroll.to = Math.min(cue.flick.contentY + cue.flick.height * 0.8,
                                 cue.flick.originY + cue.flick.contentHeight - cue.flick.height)
            scroll.restart()
        }

        contentItem: Item {
            ChevronIcon {
                anchors.centerIn: parent
                rotation: 90
                color: Theme.accentText
            }
        }
        background: Rectangle {
            radius: width / 2
            color: button.down ? Theme.accentDark : Theme.accent
            opacity: 0.92
        }

        FocusRing {
            target: button.background
            shown: button.visualFocus
        }
    }
}
