/*
 * Runs one video from its muted start to its end and keeps the time bar, buttons, overlay, seek
 * areas and volume in step with it. initialise must come first and update once per frame after it.
 * The player's callbacks record what happened in isStarted, ended_ and failed_, and update and the
 * controls act on these. The video counts as started at its second frame, and after an error
 * failed_ keeps the controls from playing it. Full screen moves the video area to another parent
 * and back.
 */
#include "core/media/video_manager.h"

#include <algorithm>
#include <cmath>

#include "core/media/video_template.h"
#include "core/texts/video_texts.h"
#include "core/ui/screen.h"
#include "core/ui/widget.h"

namespace tolmo {

namespace {

// Rounds down and turns zero, negative and NaN times into 0, so the cast to int does not get
// those.
int wholeSeconds(double s) {
    return s > 0 ? static_cast<int>(std::floor(s)) : 0;
}

}  // namespace

VideoManager::VideoManager(Node& root, Screen& screen, AdvancedVideoManager& settings, PauseFlags flags,
                           VideoServices services)
    : player(&part(root, "player")),
      videoArea(&part(*player, "videoArea")),
      controls(&part(*videoArea, "controls")),
      btPlay(&part(*controls, "btPlay")),
      btPause(&part(*controls, "btPause")),
      btReplay(&part(*controls, "btReplay")),
      timeBar(&part(*controls, "timeBar")),
      timeText(&part(*controls, "timeText")),
      btSpeed(&part(*controls, "btSpeed")),
      btFullscreen(&part(*controls, "btFullscreen")),
      btSmallscreen(&part(*controls, "btSmallscreen")),
      videoError(&part(*player, "videoError")),
      overlay(*controls),
      backward(part(*videoArea, "seekBackward"), "seekBackwardIndicator", "seekBackwardArrow", -1, *this),
      forward(part(*videoArea, "seekForward"), "seekForwardIndicator", "seekForwardArrow", +1, *this),
      speed(*btSpeed),
      volume(part(*controls, "volume"), part(*videoArea, "volumePopup"),
             [this](int value) {
                 // Both values are percentages: 50 on the bar with a master volume of 80 gives the
                 // player 0.4. There may be no player, hence the test.
                 if (video_) video_->setVolume(value / 100.0 * settings_.masterVolume / 100.0);
             }),
      screen_(screen),
      settings_(settings),
      flags_(flags),
      services_(services) {
    bindControls();
}

VideoManager::~VideoManager() {
    // The video area lives in the full-screen frame meanwhile: both go, and the screen turns back.
    if (fullScreenFrame) {
        screen_.destroy(*fullScreenFrame);
        if (services_.device) services_.device->requestOrientation(Orientation::Portrait);
    }
}

void VideoManager::bindControls() {
    btPlay->onClickTemplate(guard([this] { Play(); }));
    btPause->onClickTemplate(guard([this] { Pause(); }));
    btReplay->onClickTemplate(guard([this] { Replay(); }));
    btSpeed->onClickTemplate(guard([this] { ChangeSpeed(); }));
    btFullscreen->onClickTemplate(guard([this] { SetFullscreenMode(); }));
    btSmallscreen->onClickTemplate(guard([this] { SetSmallMode(); }));
    forward.area->onClickTemplate(guard([this] { forward.tap(screen_.now()); }));
    backward.area->onClickTemplate(guard([this] { backward.tap(screen_.now()); }));
    // The press and release around a drag decide whether a change of the bar's value seeks; see
    // timeBarMoved.
    timeBar->onInput(guard([this](const std::string& e) {
        if (e == "press") timeBarDown();
        if (e == "release") timeBarUp();
    }));
    timeBar->onChange(guard([this](Node& bar) { timeBarMoved(bar.value); }));
    // Input that is not one of the four pointer events is taken for a key name, and key ignores
    // names it does not know.
    videoArea->onInput(guard([this](const std::string& e) {
        if (e == "enter" || e == "leave" || e == "press" || e == "move")
            pointer(e);
        else
            key(e);
    }));
    volume.control->onInput(guard([this](const std::string& e) {
        if (e == "enter") volume.pointerOver(true);
        if (e == "leave") volume.pointerOver(false);
    }));
    volume.bar->onInput(guard([this](const std::string& e) {
        if (e == "press") volume.handleHeld(true);
        if (e == "release") volume.handleHeld(false);
    }));
    volume.bar->onChange(guard([this](Node& bar) { volume.setValue(static_cast<int>(std::lround(bar.value))); }));
    volume.btMute->onClickTemplate(guard([this] { volume.setValue(0); }));
    volume.btUnmute->onClickTemplate(guard([this] { volume.setValue(VideoVolume::kUnmuteVolume); }));
}

void VideoManager::show(Node* n, bool shown) {
    n->active = shown;
    n->interactable = shown;
}

void VideoManager::initialise() {
    // 1. The video.
    canSetTime = true;
    // The link is read once, here, so it has to be in the settings before initialise runs.
    const std::string source = settings_.templateUrl.value_or("");
    if (services_.video) video_ = services_.video->createPlayer();
    if (video_) {
        // The callbacks are attached before the source is set, so that an early frame or error is
        // not missed.
        video_->onFrame(guard([this] { onFrame(); }));
        video_->onEnded(guard([this] { ended_ = true; }));
        video_->onError(guard([this](const std::string& why) { onError(why); }));
    }
    isStarted = false;
    isPlaying = false;
    show(btFullscreen, true);
    show(btSmallscreen, false);
    // The area's original size is kept as the base for fitVideo, which overwrites the area's own
    // width and height.
    targetWidth = videoArea->width;
    targetHeight = videoArea->height;
    canSetSlider = true;
    show(btPlay, true);
    show(btPause, false);
    show(btReplay, false);

    // 2. Speed, 3. volume.
    speed.setUp(settings_.savePlaybackSpeedInPreferences, settings_.allowedPlaybackSpeeds, services_.preferences);
    targetSpeed = speed.speed();
    volume.setUp(settings_.saveVolumeInPreferences, services_.preferences);

    if (!video_) {
        onError("no video back end");
        return;
    }
    if (source.empty()) {
        onError("no video file");
        return;
    }
    video_->setSource(source);
    // Playback starts muted only to obtain frames; onFrame turns the sound on at the second frame
    // if nothing holds the video.
    video_->setMute(true);
    video_->prepare();
    video_->play();
}

void VideoManager::onFrame() {
    if (failed_ || !video_) return;
    ++frames_;
    if (frames_ == 1) {
        // The first frame only shows: the area draws this player's frames from now on.
        videoArea->media = video_->key();
        // Goes back to the start if playback had already moved on while the first picture was
        // being fetched.
        if (video_->time() > 0) video_->seek(0);
        return;
    }
    if (frames_ == 2) {
        isStarted = true;
        // The length is first read here, at the second frame, and gives the bar its range in whole
        // seconds: 12.7 becomes 12.
        timeText->text = timeLabel(0) + " / " + timeLabel(wholeSeconds(length()));
        timeBar->maxValue = wholeSeconds(length());
        if (flags_.holdPaused() || pauseAsked_) {
            // Held before it could start: it waits at its first frame, still muted, until Play.
            video_->pause();
            if (video_->time() > 0) video_->seek(0);
        } else {
            video_->setMute(false);
            video_->play();
        }
    }
    canSetTime = true;
    // A speed restored by initialise reaches the player here for the first time, since initialise
    // only stores it in targetSpeed.
    video_->setSpeed(targetSpeed);
}

void VideoManager::onError(const std::string& why) {
    // Only the first error is logged and shown; later ones change nothing.
    if (failed_) return;
    failed_ = true;
    if (services_.log) services_.log->log("video: " + why);
    if (video_) video_->pause();
    // The error text belongs to the player and not to the full-screen frame, so full screen is
    // left before the text is shown.
    if (fullScreenFrame) SetSmallMode();
    videoArea->active = false;
    videoError->text = video_texts::kVideoCannotPlay.in(services_.language);
    videoError->active = true;
}

double VideoManager::length() const {
    return video_ ? video_->length() : 0;
}

double VideoManager::videoTime() const {
    if (!video_) return 0;
    // Once the back end has reported the end, the time is at least the length, even if the
    // player's clock stopped a little short or went back to 0.
    return ended_ ? std::max(video_->time(), length()) : video_->time();
}

void VideoManager::update() {
    const Seconds now = screen_.now();
    if (!failed_) {
        if (isStarted) {
            // While the bar is held the video neither moves it nor reaches its end; the label
            // below still follows the bar.
            if (!isSliderDown) {
                const double t = videoTime();
                if (canSetSlider) timeBar->value = std::clamp(t, 0.0, std::max(0.0, timeBar->maxValue));
                // Whole seconds of a clip under a second are 0 from its start: only the back end's
                // end counts there.
                const bool atEnd = ended_ || (wholeSeconds(length()) >= 1 && wholeSeconds(t) == wholeSeconds(length()));
                // isEnd keeps this to one call per end. Times are compared in whole seconds, so a
                // clip of 12.7 s is at its end from 12.0 on.
                if (atEnd && !isEnd) reachEnd();
            }
            // After the bar has moved, so that the label shows this frame's time.
            timeText->text = timeLabel(wholeSeconds(timeBar->value)) + " / " + timeLabel(wholeSeconds(length()));
        }
        fitVideo();
        // The player's own state is tested too, because the automatic start in onFrame leaves
        // isPlaying false.
        if (isStarted && (flags_.holdPaused()) && (isPlaying || (video_ && video_->isPlaying()))) Pause();
        if (hovering_ && settings_.neverHideInterfaceWhileHover) overlay.restart(now);
    }
    // These run after a failure as well, so that animations and tap windows already begun can
    // finish.
    overlay.update(now);
    forward.update(now);
    backward.update(now);
    volume.update(now);
}

void VideoManager::reachEnd() {
    if (settings_.isLoop) {
        // Left set, ended_ would make videoTime report the full length again and the loop would
        // restart on each frame.
        ended_ = false;
        video_->seek(0);
        video_->play();
        return;
    }
    isEnd = true;
    video_->pause();
    isPlaying = false;
    show(btReplay, true);
    show(btPlay, false);
    show(btPause, false);
    overlay.restart(screen_.now());
}

void VideoManager::fitVideo() {
    const Node* frame = videoArea->parent();
    // Sizes of zero or less leave the area as it is, which also keeps the divisions below from
    // dividing by zero.
    if (!frame || frame->width <= 0 || frame->height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
    // The smaller ratio keeps the proportions and fits both sides, before 5 is added to each. A
    // 400 by 200 video in an 800 by 600 frame has ratios 2 and 3, so it becomes 805 by 405.
    // Starting from the target size keeps the added 5 from piling up over the frames.
    const double scale = std::min(frame->width / targetWidth, frame->height / targetHeight);
    videoArea->width = targetWidth * scale + 5;
    videoArea->height = targetHeight * scale + 5;
}

void VideoManager::Play() {
    // Must be cleared or update would pause the video again on the next frame. It happens before
    // the failure test, so a press on a failed video clears it too.
    flags_.changeScroll = false;
    if (failed_ || !video_) return;
    if (isEnd) {
        isEnd = false;
        ended_ = false;
        video_->seek(0);
        timeBar->value = 0;
    }
    overlay.restart(screen_.now());
    pauseAsked_ = false;
    // Before the second frame the video stays muted, and onFrame turns the sound on.
    if (isStarted) video_->setMute(false);
    video_->play();
    show(btPause, true);
    show(btPlay, false);
    show(btReplay, false);
    canSetSlider = true;
    isPlaying = true;
}

void VideoManager::Pause() {
    if (failed_ || !video_) return;
    overlay.restart(screen_.now());
    // Remembered because the video is still starting up: onFrame would otherwise begin playback
    // with sound at the second frame. Play withdraws the request.
    if (!isStarted) pauseAsked_ = true;
    video_->pause();
    isPlaying = false;
    show(btPlay, true);
    show(btPause, false);
    show(btReplay, false);
}

void VideoManager::ChangeSpeed() {
    speed.press();
    targetSpeed = speed.speed();
    if (video_ && !failed_) video_->setSpeed(targetSpeed);
}

void VideoManager::timeBarDown() {
    overlay.freeze(true, screen_.now());
    // Taken from the player and not from isPlaying, which is false after the automatic start.
    // timeBarUp uses it to decide whether to go on playing.
    wasPlaying_ = video_ && video_->isPlaying();
    // The video waits while the bar is held; the button keeps showing Pause.
    if (wasPlaying_) video_->pause();
    isSliderDown = true;
}

void VideoManager::timeBarMoved(double value) {
    // update and seekBy write the bar's value as well; only a change made while the bar is held
    // may seek from here.
    if (!isSliderDown || !canSetTime || !video_ || failed_) return;
    ended_ = false;
    video_->seek(value);
}

void VideoManager::timeBarUp() {
    // A release without a press must not act on a wasPlaying_ left from an earlier drag.
    if (!isSliderDown) return;
    overlay.freeze(false, screen_.now());
    canSetSlider = true;
    isSliderDown = false;
    if (wasPlaying_ && !isEnd && video_) video_->play();
}

void VideoManager::seekBy(int seconds, bool backward) {
    // Counts from the bar and stays within it: at 4, a step of -10 gives 0, and at 55 of 60, a
    // step of +10 gives 60.
    timeBar->value = std::clamp(timeBar->value + seconds, 0.0, std::max(0.0, timeBar->maxValue));
    if (canSetTime && video_ && !failed_) {
        ended_ = false;
        video_->seek(timeBar->value);
    }
    // The bar stops following the video during a run of taps, so that the next tap adds to the
    // bar's target even if the player has not got there yet. seekSettled lets it follow again.
    canSetSlider = false;
    if (backward && isEnd) {
        // With isEnd cleared, Play goes on from the new position instead of from 0, and update can
        // detect the end again.
        isEnd = false;
        show(btPlay, true);
        show(btReplay, false);
    }
}

void VideoManager::seekSettled() {
    // During a drag this is left to timeBarUp, which sets it on release.
    if (!isSliderDown) canSetSlider = true;
}

void VideoManager::key(const std::string& name) {
    if (failed_) return;
    const Seconds now = screen_.now();
    if (name == "Up") volume.key(settings_.volumeStepOffset, now);
    if (name == "Down") volume.key(-settings_.volumeStepOffset, now);
    if (name == "Right") forward.keyPress(now);
    if (name == "Left") backward.keyPress(now);
    // Space is ignored while the bar is held, since timeBarUp decides then whether playback goes
    // on.
    if (name == "Space" && !isSliderDown) {
        if (isPlaying)
            Pause();
        else
            Play();
    }
}

void VideoManager::pointer(const std::string& event) {
    // Leaving only ends the hover; the overlay stays until its own time has run out.
    if (event == "leave") {
        hovering_ = false;
        return;
    }
    if (event == "enter") hovering_ = true;
    if (event == "move" && settings_.needToClickToShowInterface) return;
    overlay.restart(screen_.now());
}

void VideoManager::SetFullscreenMode() {
    if (fullScreenFrame || failed_) return;
    auto frame = screen_.copyTemplate("videoFullScreen");
    // Falls back to the built-in frame when the screen has no template of that name.
    if (!frame) frame = videoFullScreenTemplate();
    fullScreenFrame = &screen_.root().add(std::move(frame));
    if (services_.device) services_.device->requestOrientation(Orientation::Landscape);
    show(btFullscreen, false);
    show(btSmallscreen, true);
    Node* parent = videoArea->parent();
    if (!parent) return;
    // The area moves with its children, so the controls and seek areas go to full screen with the
    // picture. videoArea is set anew from the node that add returns.
    videoArea = &fullScreenFrame->add(parent->detach(*videoArea));
    videoArea->scale = 1;
    fitVideo();
}

void VideoManager::SetSmallMode() {
    if (!fullScreenFrame) return;
    if (services_.device) services_.device->requestOrientation(Orientation::Portrait);
    show(btFullscreen, true);
    show(btSmallscreen, false);
    // Returned as the player's first child, and moved out before the frame is destroyed, since the
    // area would otherwise go with it.
    if (videoArea->parent() == fullScreenFrame) videoArea = &player->add(fullScreenFrame->detach(*videoArea), 0);
    videoArea->scale = 1;
    screen_.destroy(*fullScreenFrame);
    fullScreenFrame = nullptr;
    // Fits the area to the player's size at once, without waiting for the next update.
    fitVideo();
}

}  // namespace tolmo
