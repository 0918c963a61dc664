#pragma once
// The video widget of a step panel or of the help panel, as the engine sees it (template
// "videoContent"): a title, the widget's type ("none" when made, "help" in the help panel), the
// pause button and the player. The engine hands it the video file by setVideo.
#include <string>

#include "core/media/advanced_video_manager.h"
#include "core/media/video_manager.h"
#include "core/runtime/routine.h"
#include "core/ui/widget.h"

namespace tolmo {

class VideoContent : public Widget {
public:
    static constexpr double kHelpPauseSeconds = 0.5;

    VideoContent(Node& root, Screen& screen, PauseFlags flags, VideoServices services);

    // The file to play; a help video also presses its own pause button 0.5 s later.
    void setVideo(const std::string& link);

    void Start() override { videoManager.initialise(); }
    void Update() override { videoManager.update(); }

    Node* title;
    Node* type;
    Node* btPause;
    AdvancedVideoManager advancedVideoManager;
    VideoManager videoManager;

private:
    Routine pressPauseLater();
    RoutineScope routines_;
};

}  // namespace tolmo
