#pragma once
// The video player of a video widget (VideoManager): opens the widget's file on the video back
// end, starts it once its first frames are ready, and runs play, pause, replay, the time bar and its
// label, the double-tap seek areas, the volume, the playback speed, full screen and the controls
// overlay. While the process menu is open or a step change is pending it holds itself paused.
#include <memory>
#include <string>

#include "core/media/advanced_video_manager.h"
#include "core/media/change_speed.h"
#include "core/media/change_time.h"
#include "core/media/player_parts.h"
#include "core/media/video_controls.h"
#include "core/media/video_services.h"
#include "core/media/video_volume.h"
#include "core/runtime/life_token.h"
#include "core/ui/node.h"

namespace tolmo {

class Screen;

class VideoManager {
public:
    // root: the copy of "videoContent".
    VideoManager(Node& root, Screen& screen, AdvancedVideoManager& settings, PauseFlags flags, VideoServices services);
    ~VideoManager();
    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    // When the widget starts: every setting, the video, the speed and the volume.
    void initialise();
    // Every frame.
    void update();

    // Controls.
    void Play();
    void Pause();
    void Replay() { Play(); }
    void SetFullscreenMode();
    void SetSmallMode();
    void ChangeSpeed();
    void timeBarDown();
    void timeBarMoved(double value);
    void timeBarUp();
    // Keys: "Up", "Down", "Left", "Right", "Space". Pointer over the video: "enter", "leave",
    // "press", "move".
    void key(const std::string& name);
    void pointer(const std::string& event);

    // For the seek areas: moves the time bar by `seconds` and applies it to the video.
    void seekBy(int seconds, bool backward);
    // The seek window has run out: the bar follows playback again.
    void seekSettled();
    const AdvancedVideoManager& settings() const { return settings_; }

    // State.
    bool isStarted = false;
    bool isPlaying = false;
    bool isEnd = false;
    bool canSetSlider = true;
    bool canSetTime = false;
    bool isSliderDown = false;
    float targetSpeed = 1;
    int currentVolume() const { return volume.currentVolume; }
    double targetWidth = 0;  // the aspect the video area keeps
    double targetHeight = 0;
    bool failed() const { return failed_; }
    VideoPlayer* video() { return video_.get(); }

    // Parts.
    Node* player;  // the small frame
    Node* videoArea;
    Node* controls;
    Node* btPlay;
    Node* btPause;
    Node* btReplay;
    Node* timeBar;
    Node* timeText;
    Node* btSpeed;
    Node* btFullscreen;
    Node* btSmallscreen;
    Node* videoError;
    Node* fullScreenFrame = nullptr;

    VideoControls overlay;
    ChangeTime backward;
    ChangeTime forward;
    tolmo::ChangeSpeed speed;
    VideoVolume volume;

private:
    template <class F>
    auto guard(F f) {
        return life_.guard(std::move(f));
    }
    void bindControls();
    void onFrame();
    void onError(const std::string& why);
    void reachEnd();
    void fitVideo();
    double videoTime() const;
    double length() const;
    static void show(Node* n, bool shown);

    Screen& screen_;
    AdvancedVideoManager& settings_;
    PauseFlags flags_;
    VideoServices services_;
    std::unique_ptr<VideoPlayer> video_;
    int frames_ = 0;
    bool failed_ = false;
    bool ended_ = false;       // the back end reported the end of the media
    bool wasPlaying_ = false;  // when the time bar was pressed
    bool pauseAsked_ = false;  // Pause before the first frames: the start does not play
    bool hovering_ = false;
    LifeToken life_;
};

}  // namespace tolmo
