/*
 * Plays a question's audio through one output, with the track decoded by a routine that Start
 * launches. Start creates the output and the routine later fills playList; until then Play finds
 * no track and does nothing. Play and Pause change isPlaying, saveTime and the pending fade, and
 * the per-frame Update carries these out: it stops the output after a pause, detects the end of a
 * track, obeys the engine's pause flags and refreshes the time display.
 */
#include "core/media/music_manager.h"

#include <algorithm>
#include <cmath>

#include "core/media/clip_source.h"
#include "core/media/music_library.h"
#include "core/runtime/scheduler.h"
#include "core/texts/media_texts.h"

namespace tolmo {

namespace {

// "{0:D2}:{1:D2}" of the whole minutes and seconds.
std::string clockText(double seconds) {
    return timeLabel(static_cast<int>(std::floor(std::max(0.0, seconds))));
}

}  // namespace

NowPlaying::NowPlaying(Node& root, MusicManager& manager)
    : label(&part(root, "nowPlaying_t")), bar(&part(root, "nowPlayingBar")), manager_(manager) {
    label->text = "---";
}

void NowPlaying::Update() {
    const MusicManager::Track* track = manager_.currentTrack();
    if (!track) {
        label->text = "---";
        bar->value = 0;
        return;
    }
    const double length = track->length();
    // Keeps the shown time and the bar from running past the end of the track.
    const double at = std::min(manager_.position(), length);
    label->text = clockText(at) + "/" + clockText(length) + "    ";
    bar->maxValue = length;
    bar->value = at;
    if (manager_.repeat && at >= length && manager_.output()) {
        manager_.output()->stop();
        manager_.output()->play();
    }
}

MusicManager::MusicManager(Node& audioContent, PauseFlags flags, MediaServices services)
    : Widget(audioContent),
      player(&part(audioContent, "musicManager")),
      unavailable(&part(audioContent, "unavailable")),
      btToggle(&part(*player, "btToggle")),
      iconPlay(&part(*btToggle, "iconPlay")),
      iconPause(&part(*btToggle, "iconPause")),
      volumeBar(&part(*player, "volumeBar")),
      volumeIcons(volumeIconsOf(*player)),
      nowPlaying(part(*player, "nowPlaying"), *this),
      flags_(flags),
      services_(services) {
    btToggle->addClick(guarded([this] { TogglePlay(); }));
    volumeBar->onChange(guarded([this](Node& bar) { OnVolumeChanged(bar.value); }));
}

void MusicManager::Start() {
    player->active = true;
    unavailable->active = false;
    iconPlay->active = true;
    iconPause->active = false;
    volumeBar->value = volume;
    volumeIcons.show(volume);
    // The routine that fills playList starts only once an output exists, so startTrack can use
    // output_ without a test for the track loaded there.
    if (services_.audio) output_ = services_.audio->createOutput();
    if (!output_ || !services_.decoder || !services_.preferences) {
        showUnavailable("no audio output or decoder");
        return;
    }
    // The output plays only when asked, and loops a single track only without advancing.
    output_->setLoop(repeat && !autoAdvance);
    output_->setVolume(volume);
    // The list is still empty: this leaves no track selected.
    SelectTrack(0);
    scope_.start(loadAfterStart());
}

Routine MusicManager::loadAfterStart() {
    co_await wait(Seconds{1.0});
    const std::string path = services_.preferences->getString("AudioLink", "");
    // The download stores a question's audio as ".wav" or ".mp3" by its address; a WAVE file is
    // read as one, anything else is taken for MPEG audio.
    const bool wave = MusicLibrary::kindOf(path) == AudioFileKind::Wav;
    AsyncResult<Result<AudioClip>> decoding =
        wave ? services_.decoder->decodeWav(path) : services_.decoder->decodeMp3(path);
    Result<AudioClip> clip = co_await decoding;
    if (!clip.ok()) {
        showUnavailable(path + ": " + clip.error());
        co_return;
    }
    // The track reads its length from the same decoded clip that the source is built on, so the
    // samples are held once.
    auto shared = std::make_shared<const AudioClip>(std::move(*clip));
    // trackNumber stays -1 here, so the display keeps "---" until the first Play selects this
    // track.
    playList.push_back({shared, std::make_shared<ClipSource>(shared)});
}

void MusicManager::showUnavailable(const std::string& why) {
    player->active = false;
    unavailable->active = true;
    unavailable->text = media_texts::kAudioCannotPlay.in(services_.language);
    if (services_.log) services_.log->log("Question audio: " + why);
}

const MusicManager::Track* MusicManager::currentTrack() const {
    if (trackNumber < 0 || trackNumber >= static_cast<std::int32_t>(playList.size())) return nullptr;
    return &playList[static_cast<std::size_t>(trackNumber)];
}

void MusicManager::SelectTrack(std::int32_t number) {
    const auto n = static_cast<std::int32_t>(playList.size());
    if (n == 0) return;
    // The second modulo makes negative numbers wrap too: with three tracks, -1 becomes 2 and 3
    // becomes 0. With one track every number becomes 0, so advancing past its end starts it again.
    if (recycle) number = ((number % n) + n) % n;
    // Without recycle, a number outside the list leaves the selection as it was.
    if (number < 0 || number >= n) return;
    trackNumber = number;
}

double MusicManager::position() const {
    if (isPlaying && output_) return output_->time();
    return saveTime;
}

void MusicManager::TogglePlay() {
    if (isPlaying)
        Pause();
    else
        Play();
}

void MusicManager::Play() {
    // Update pauses while changeScroll is set, so without this the next frame would undo the
    // press. menuActivate is left alone: with the menu open, playback is paused again.
    flags_.changeScroll = false;
    if (trackNumber < 0) {
        SelectTrack(0);
        saveTime = 0;
    }
    if (!currentTrack()) return;  // still being decoded
    startTrack(saveTime);
}

void MusicManager::startTrack(double from) {
    const Track* track = currentTrack();
    isPlaying = true;
    iconPlay->active = false;
    iconPause->active = true;
    // The source is handed over only when it differs from the one the output already has; resuming
    // the same track just sets the position.
    if (playingSource_ != track->source) {
        output_->setSource(track->source);
        playingSource_ = track->source;
    }
    output_->setVolume(volume);
    output_->play();
    output_->setTime(from);
    // Replaces a fade-out still pending from a recent Pause, whose end would otherwise stop the
    // output that has just been started.
    fade_ = Fade::In;
    fadeEnd_ = Scheduler::current().now() + fadeInTime;
}

void MusicManager::Pause() {
    isPlaying = false;
    iconPlay->active = true;
    iconPause->active = false;
    // Taken now because the output runs on until the fade-out time is over. Paused at 10 s with a
    // fade-out of 1 s, the track resumes from 10, not 11.
    if (output_) saveTime = output_->time();
    // The output stops once the fade-out time has passed.
    fade_ = Fade::Out;
    fadeEnd_ = Scheduler::current().now() + fadeOutTime;
}

void MusicManager::advanceFade() {
    if (fade_ == Fade::None || Scheduler::current().now() < fadeEnd_) return;
    // Only a fade-out has an action at its end. It comes from Update, so the output stops on the
    // first frame at or after fadeEnd_.
    if (fade_ == Fade::Out && output_) output_->stop();
    fade_ = Fade::None;
}

// An output that is not playing counts as finished only at either end of the track: for a
// 12-second track a time of 0 or 12 does, while 5 does not. The caller must make sure that output_
// exists, as Update does.
bool MusicManager::outputFinished() const {
    const Track* track = currentTrack();
    if (!track || output_->isPlaying()) return false;
    const double t = output_->time();
    return t <= 0 || t >= track->length();
}

void MusicManager::OnVolumeChanged(double value) {
    // Only stored here; the next Update passes it to the output.
    volume = std::clamp(value, 0.0, 1.0);
    volumeIcons.show(volume);
}

void MusicManager::Update() {
    if (!output_) return;
    advanceFade();
    output_->setVolume(volume);
    if (isPlaying && fade_ != Fade::Out && outputFinished()) {
        if (autoAdvance) {
            SelectTrack(trackNumber + 1);
            saveTime = 0;
            startTrack(0);
        } else {
            Pause();
        }
    }
    // Checked after the end-of-track step, so a track started in this same frame is paused as
    // well.
    if (isPlaying && flags_.holdPaused()) Pause();
    nowPlaying.Update();
}

}  // namespace tolmo
