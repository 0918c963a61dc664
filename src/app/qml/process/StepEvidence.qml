pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The captures the current step holds: their count, a thumbnail of each (a photo decoded at the
// thumbnail's size, off the frame thread; a video as a play sign) with the newest in sight, and a
// button for another capture. Shown while the step holds any.
Rectangle {
    id: strip

    readonly property NodeProxy node: Scene.node("stepEvidence")
    readonly property NodeProxy more: Scene.node("btStepEvidenceMore")
    readonly property int thumb: 208

    objectName: "stepEvidence"
    visible: node.shown
    height: Math.max(thumb, moreButton.height) + 2 * 28
    radius: Theme.radius
    color: Theme.surface
    border.width: 4
    border.color: Theme.line

    NodeText {
        id: count
        node: Scene.node("textStepEvidence_t")
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        width: 240
        font.pixelSize: Theme.labelSize
        font.bold: true
    }

    ListView {
        id: shots
        objectName: "stepEvidenceShots"
        x: count.x + count.width + 24
        anchors.verticalCenter: parent.verticalCenter
        width: moreButton.x - 32 - x
        height: strip.thumb
        orientation: ListView.Horizontal
        spacing: 16
        clip: true
        interactive: contentWidth > width
        boundsBehavior: Flickable.StopAtBounds
        model: Scene.node("stepEvidenceShots").childModel
        onContentWidthChanged: positionViewAtEnd()

        delegate: Rectangle {
            id: shot

            required property NodeProxy node
            readonly property bool video: {
                const tags = node.tags
                for (let i = 0; i < tags.length; ++i) {
                    if (tags[i] === "video")
                        return true
                }
                return false
            }

            objectName: "evidenceShot"
            width: strip.thumb
            height: strip.thumb
            radius: 12
            color: video ? Theme.inkSoft : Theme.line
            clip: true

            // Decoded at the side that covers the thumbnail, never whole.
            Image {
                readonly property bool wide: shot.node.pictureWidth >= shot.node.pictureHeight

                objectName: "evidenceShotPicture"
                anchors.fill: parent
                visible: !shot.video
                source: shot.node.picture
                sourceSize.width: wide ? 0 : strip.thumb
                sourceSize.height: wide ? strip.thumb : 0
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: false
            }
            MediaIcon {
                anchors.centerIn: parent
                visible: shot.video
                name: shot.video ? "play" : ""
            }
        }
    }

    Button {
        id: moreButton
        objectName: "btStepEvidenceMore"
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.target(192)
        height: width
        visible: strip.more.shown
        enabled: strip.more.interactable
        Accessible.name: Scene.labels.captureMore
        onClicked: strip.more.click()

        contentItem: Item {
            CameraIcon {
                anchors.centerIn: parent
            }
            Text {
                x: parent.width - width - 8
                y: -4
                text: "+"
                textFormat: Text.PlainText
                font.pixelSize: 64
                font.bold: true
                color: Theme.accentText
            }
        }
        background: Rectangle {
            radius: Theme.radius
            color: moreButton.down ? Theme.accentDark : Theme.accent
            opacity: moreButton.enabled ? 1 : 0.45
        }

        FocusRing {
            target: moreButton.background
            shown: moreButton.visualFocus
        }
    }
}
