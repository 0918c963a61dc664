import QtQuick
import QtMultimedia
import Tolmo

// The intro clip, full screen, while its node is shown. Frames come from the player named by
// the node's media key. A scene graph that draws in software cannot show VideoOutput, so there
// the frames are painted.
Item {
    id: root

    readonly property NodeProxy node: Scene.node("introVideo")
    readonly property string mediaKey: node.media
    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software

    function attach() {
        Scene.showVideo(mediaKey, software ? painted.videoSink : gpu.videoSink)
    }

    objectName: "introVideo"
    visible: node.shown

    VideoOutput {
        id: gpu
        anchors.fill: parent
        visible: !root.software
        fillMode: VideoOutput.PreserveAspectCrop
    }
    VideoFrameItem {
        id: painted
        anchors.fill: parent
        visible: root.software
        crop: true
    }

    onMediaKeyChanged: attach()
    onSoftwareChanged: attach()
    Component.onCompleted: attach()
}
