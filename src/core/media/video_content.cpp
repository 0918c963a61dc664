#include "core/media/video_content.h"

namespace tolmo {

VideoContent::VideoContent(Node& root, Screen& screen, PauseFlags flags, VideoServices services)
    : Widget(root),
      title(&part(root, "title")),
      type(&part(root, "type")),
      btPause(&part(root, "btPause")),
      videoManager(root, screen, advancedVideoManager, flags, services) {}

void VideoContent::setVideo(const std::string& link) {
    advancedVideoManager.templateUrl = link;
    advancedVideoManager.isLocalVideo = false;
    if (type->text == "help") routines_.start(pressPauseLater());
}

Routine VideoContent::pressPauseLater() {
    co_await wait(Seconds{kHelpPauseSeconds});
    // Pressed as the button's own handler would be: it may be hidden while Play shows.
    videoManager.Pause();
}

}  // namespace tolmo
