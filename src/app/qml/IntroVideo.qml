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

    objectName: "introVideo"
    visible: node.shown

    Loader {
        id: output
        anchors.fill: parent
        sourceComponent: root.software ? paintedOutput : gpuOutput
        onLoaded: Scene.showVideo(root.mediaKey, item.videoSink)
    }

    Component {
        id: gpuOutput
        VideoOutput {
            fillMode: VideoOutput.PreserveAspectCrop
        }
    }
    Component {
        id: paintedOutput
        VideoFrameItem {
            crop: true
        }
    }

    onMediaKeyChanged: if (output.item) Scene.showVideo(mediaKey, output.item.videoSink)
}
