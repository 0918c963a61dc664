/*
 * Builds the node trees that the video widget runs on. VideoContent, VideoManager and VideoVolume
 * look their parts up by these names, so a node renamed here must be renamed there. The starting
 * state matches the start of their logic: controls hidden at opacity 0, Play shown, the volume
 * control at its narrow width.
 */
#include "core/media/video_template.h"

namespace tolmo {

namespace {

Node& hidden(Node& parent, const char* name) {
    Node& n = parent.add(name);
    n.active = false;
    return n;
}

void seekArea(Node& area, const char* name, const char* indicator, const char* arrow) {
    Node& seek = area.add(name);
    Node& shown = hidden(seek, indicator);
    shown.animator.setClipLength("appear", 0.2);
    shown.animator.setClipLength("fade", 0.3);
    shown.add(arrow).animator.setClipLength("arrow", 0.4);
}

}  // namespace

std::unique_ptr<Node> videoContentTemplate() {
    auto root = std::make_unique<Node>("VideoContent");
    root->add("title");
    Node& type = hidden(*root, "type");
    type.text = "none";

    Node& player = root->add("player");
    player.width = kVideoFrameWidth;
    player.height = kVideoFrameHeight;
    Node& area = player.add("videoArea");
    area.width = kVideoAreaWidth;
    area.height = kVideoAreaHeight;
    seekArea(area, "seekBackward", "seekBackwardIndicator", "seekBackwardArrow");
    seekArea(area, "seekForward", "seekForwardIndicator", "seekForwardArrow");

    Node& controls = hidden(area, "controls");
    controls.value = 0;  // opacity
    controls.add("btPlay");
    hidden(controls, "btPause");
    hidden(controls, "btReplay");
    Node& bar = controls.add("timeBar");
    // Stays 0 until the second frame brings the length, which keeps the clamped bar value at 0.
    bar.maxValue = 0;
    controls.add("timeText");
    Node& volume = controls.add("volume");
    volume.width = 100;
    volume.add("btMute");
    // Its icon is set once here, as VideoVolume changes only the mute button's.
    hidden(volume, "btUnmute").media = "volumeMute";
    volume.add("volumeBar").maxValue = 100;
    controls.add("btSpeed").text = "x1";
    controls.add("btFullscreen");
    hidden(controls, "btSmallscreen");

    Node& popup = hidden(area, "volumePopup");
    // As long as VideoVolume::kPopupSeconds, after which the popup is hidden; change both
    // together.
    popup.animator.setClipLength("show", 1.2);

    hidden(player, "videoError");
    return root;
}

std::unique_ptr<Node> videoFullScreenTemplate() {
    auto frame = std::make_unique<Node>("videoFullScreen");
    frame->width = kVideoFullScreenWidth;
    frame->height = kVideoFullScreenHeight;
    return frame;
}

}  // namespace tolmo
