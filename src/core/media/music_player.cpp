/*
 * Drives one audio output from buttons, bars and a per-frame Update. Start fills the display,
 * creates the output and launches loadFile, which opens the file, adds it to the library and
 * selects it through LoadTrack without playing. Play and Pause keep the output, the two buttons
 * and m_IsPlaying in step. Update follows the output's time and passes the end of a track to
 * endOfTrack, which chooses what plays next from the repeat and shuffle settings.
 */
#include "core/media/music_player.h"

#include <algorithm>
#include <cmath>

#include "core/texts/media_texts.h"

namespace tolmo {

namespace {

int wholeSeconds(double seconds) {
    return static_cast<int>(std::floor(std::max(0.0, seconds)));
}

}  // namespace

// The controls are looked up through player, and repeatOne through btRepeat, so the class must
// keep declaring those two ahead of the parts found in them.
MusicPlayer::MusicPlayer(Node& audioContent, PauseFlags flags, MediaServices services)
    : Widget(audioContent),
      pathMusic(&part(audioContent, "pathMusic")),
      player(&part(audioContent, "musicPlayer")),
      unavailable(&part(audioContent, "unavailable")),
      cover(&part(*player, "cover")),
      artistName(&part(*player, "artistName")),
      trackTitle(&part(*player, "trackTitle")),
      btPlay(&part(*player, "btPlay")),
      btPause(&part(*player, "btPause")),
      btNextSong(&part(*player, "btNextSong")),
      btPreviousSong(&part(*player, "btPreviousSong")),
      btShuffle(&part(*player, "btShuffle")),
      btRepeat(&part(*player, "btRepeat")),
      repeatOne(&part(*btRepeat, "repeatOne")),
      displayTimeBar(&part(*player, "displayTimeBar")),
      interactiveTimeBar(&part(*player, "interactiveTimeBar")),
      timeElapsed(&part(*player, "timeElapsed")),
      timeTotal(&part(*player, "timeTotal")),
      volumeBar(&part(*player, "volumeBar")),
      volumeIcons(volumeIconsOf(*player)),
      flags_(flags),
      services_(services) {
    btPlay->addClick(guarded([this] { OnClick_TogglePlay(); }));
    // Play and pause are two buttons of which one is active at a time; both call the same toggle,
    // which goes by m_IsPlaying.
    btPause->addClick(guarded([this] { OnClick_TogglePlay(); }));
    btNextSong->addClick(guarded([this] { OnClick_NextSong(); }));
    btPreviousSong->addClick(guarded([this] { OnClick_PreviousSong(); }));
    btShuffle->addClick(guarded([this] { OnClick_Shuffle(); }));
    btRepeat->addClick(guarded([this] { OnClick_Repeat(); }));
    // The interactive bar: value changes while dragged, a tap on it when the pointer is released.
    interactiveTimeBar->onChange(guarded([this](Node& bar) { OnScrubBarHeadMove(bar.value); }));
    interactiveTimeBar->addClick(guarded([this] { OnPointerUp(); }));
    volumeBar->onChange(guarded([this](Node& bar) { OnSliderValueChanged(bar.value); }));
}

void MusicPlayer::Start() {
    player->active = true;
    unavailable->active = false;
    btShuffle->text = kColourOff;
    btRepeat->text = kColourOff;
    repeatOne->active = false;
    btPlay->active = true;
    btPause->active = false;
    if (services_.audio) output_ = services_.audio->createOutput();

    // Artist 0, album 0 and its cover.
    const MusicArtist& artist = library.artists[currentArtist];
    const MusicAlbum& album = artist.albums[currentAlbum];
    artistName->text = artist.name;
    cover->picture = album.cover;
    cover->active = album.cover.has_value();
    volumeBar->value = kStartVolume;
    // Comes after the output is created, so the start volume reaches the output as well as the
    // icons.
    OnSliderValueChanged(kStartVolume);
    showTime(0);
    timeTotal->text = timeLabel(0);
    // Shuffle looks for a different track: with fewer than two it is not offered.
    btShuffle->active = false;
    btShuffle->interactable = false;

    if (!output_ || !services_.decoder) {
        showUnavailable("no audio output or decoder");
        return;
    }
    scope_.start(loadFile(pathMusic->text));
}

// The path is taken by value: the routine keeps its own copy across the co_await, whatever happens
// to the widget's text meanwhile.
Routine MusicPlayer::loadFile(std::string path) {
    AudioDecoder& decoder = *services_.decoder;
    AsyncResult<Result<AudioSourcePtr>> opening = MusicLibrary::open(decoder, path);
    Result<AudioSourcePtr> source = co_await opening;
    if (!source.ok()) {
        showUnavailable(source.error());
        co_return;
    }
    const AudioFileKind kind = MusicLibrary::kindOf(path);
    // A successful open means the kind is Mp3 or Wav, since None yields an error. A WAVE file gets
    // an empty title.
    library.artists[currentArtist].albums[currentAlbum].tracks.push_back({MusicLibrary::titleOf(path, kind), *source});
    LoadTrack(0);
}

// Swaps the controls for a general message; the path and the reason go to the log when there is
// one.
void MusicPlayer::showUnavailable(const std::string& why) {
    player->active = false;
    unavailable->active = true;
    unavailable->text = media_texts::kAudioCannotPlay.in(services_.language);
    if (services_.log) services_.log->log("Audio player: " + pathMusic->text + ": " + why);
}

std::size_t MusicPlayer::trackCount() const {
    return library.artists[currentArtist].albums[currentAlbum].tracks.size();
}

// Selects a track and resets the bars and times, but leaves starting it to the caller. An index
// out of range, or a missing output, changes nothing.
void MusicPlayer::LoadTrack(std::size_t index) {
    if (index >= trackCount() || !output_) return;
    currentTrack = index;
    const MusicTrack& track = library.artists[currentArtist].albums[currentAlbum].tracks[index];
    output_->setTime(0);
    displayTimeBar->value = 0;
    interactiveTimeBar->value = 0;
    output_->setSource(track.source);
    // A track without a source has length 0, so once playing it counts as ended in the next
    // Update.
    trackLength = track.source ? track.source->length() : 0;
    displayTimeBar->maxValue = trackLength;
    interactiveTimeBar->maxValue = trackLength;
    artistName->text = library.artists[currentArtist].name;
    trackTitle->text = track.title;
    showTime(0);
    timeTotal->text = timeLabel(wholeSeconds(trackLength));
    btShuffle->active = trackCount() > 1;
    btShuffle->interactable = trackCount() > 1;
}

void MusicPlayer::showTime(double seconds) {
    timeElapsed->text = timeLabel(wholeSeconds(seconds));
}

void MusicPlayer::Update() {
    if (!output_) return;
    if (m_IsPlaying) {
        const double t = output_->time();
        if (t >= trackLength) {
            endOfTrack();
        } else {
            // While the user drags, the display bar stays with the drag position; the elapsed time
            // goes on following the output.
            if (!m_IsDragging) displayTimeBar->value = t;
            showTime(t);
        }
    }
    // Runs in every held frame, even when already paused; Pause then just sets the same state
    // again.
    if (flags_.holdPaused()) Pause();
}

// Without auto-play the track stops, back at its start. Otherwise Repeat::One replays it, shuffle
// picks another, and the rest move on. With three tracks and the third ending, Repeat::All loads
// track 0, while Repeat::None without shuffle pauses at the start of the third.
void MusicPlayer::endOfTrack() {
    m_IsPlaying = false;
    const auto back = [this] {
        output_->setTime(0);
        displayTimeBar->value = 0;
        showTime(0);
    };
    if (!m_AutoPlay) {
        Pause();
        back();
        return;
    }
    // Rewinds before the choice, because the replay and pause branches do not go through
    // LoadTrack.
    back();
    const bool last = currentTrack + 1 >= trackCount();
    if (repeat == Repeat::One) {
        Play();
    } else if (last && repeat == Repeat::None && !m_Shuffle) {
        Pause();
    } else if (m_Shuffle) {
        LoadTrack(randomOtherTrack());
        Play();
    } else {
        LoadTrack(last ? 0 : currentTrack + 1);
        Play();
    }
}

std::size_t MusicPlayer::randomOtherTrack() {
    const std::size_t n = trackCount();
    // Needed before the subtraction below: n - 2 is unsigned and would wrap for fewer than two
    // tracks.
    if (n < 2) return currentTrack;
    std::uniform_int_distribution<std::size_t> pick(0, n - 2);
    const std::size_t k = pick(random_);
    // Draws from one number fewer than there are tracks and steps over the current one. With four
    // tracks and track 1 playing, draws 0, 1 and 2 give tracks 0, 2 and 3, equally likely.
    return k >= currentTrack ? k + 1 : k;
}

void MusicPlayer::Play() {
    // While this is set Update pauses the player, so it has to go before playback can last. An
    // open menu still holds it.
    flags_.changeScroll = false;
    btPause->active = true;
    btPlay->active = false;
    if (output_) output_->play();
    m_IsPlaying = true;
}

void MusicPlayer::Pause() {
    btPlay->active = true;
    btPause->active = false;
    if (output_) output_->pause();
    m_IsPlaying = false;
}

void MusicPlayer::OnClick_TogglePlay() {
    if (m_IsPlaying)
        Pause();
    else
        Play();
}

void MusicPlayer::OnClick_NextSong() {
    const std::size_t n = trackCount();
    // The list is empty until loadFile is done, and % n below would divide by zero. Under
    // Repeat::One the index stays, so the button restarts the same track.
    if (n == 0) return;
    if (m_Shuffle)
        currentTrack = randomOtherTrack();
    else if (repeat != Repeat::One)
        currentTrack = (currentTrack + 1) % n;
    LoadTrack(currentTrack);
    Play();
}

void MusicPlayer::OnClick_PreviousSong() {
    const std::size_t n = trackCount();
    if (n == 0) return;
    // In the last case n is added before 1 is taken away because the index is unsigned: from track
    // 0 of three, (0 + 3 - 1) % 3 gives 2.
    if (m_Shuffle)
        currentTrack = randomOtherTrack();
    else if (repeat != Repeat::One)
        currentTrack = (currentTrack + n - 1) % n;
    LoadTrack(currentTrack);
    Play();
}

void MusicPlayer::OnClick_Repeat() {
    repeat = repeat == Repeat::None ? Repeat::All : repeat == Repeat::All ? Repeat::One : Repeat::None;
    btRepeat->text = repeat == Repeat::None ? kColourOff : kColourOn;
    repeatOne->active = repeat == Repeat::One;
    // Repeat::One and shuffle exclude each other; the one switched on last wins.
    if (repeat == Repeat::One && m_Shuffle) {
        m_Shuffle = false;
        btShuffle->text = kColourOff;
    }
}

void MusicPlayer::OnClick_Shuffle() {
    m_Shuffle = !m_Shuffle;
    btShuffle->text = m_Shuffle ? kColourOn : kColourOff;
    // From One the cycle goes to None, so this call turns repeat off and leaves the new shuffle
    // setting alone.
    if (m_Shuffle && repeat == Repeat::One) OnClick_Repeat();
}

void MusicPlayer::OnScrubBarHeadMove(double value) {
    const int s = wholeSeconds(value);
    // Dragging a paused player starts it, except at either end: for a length of 187.4 s, the
    // values 0 and 187 do not.
    if (!m_IsPlaying && s != 0 && s != wholeSeconds(trackLength)) Play();
    displayTimeBar->value = s;
    // Keeps Update from moving the display bar until OnPointerUp. The output itself does not jump
    // during the drag.
    m_IsDragging = true;
}

void MusicPlayer::OnPointerUp() {
    // The seek happens once, on release, in whole seconds like the display bar: 42.8 goes to 42.
    if (output_) output_->setTime(wholeSeconds(interactiveTimeBar->value));
    m_IsDragging = false;
}

void MusicPlayer::OnSliderValueChanged(double value) {
    if (output_) output_->setVolume(value);
    volumeIcons.show(value);
}

}  // namespace tolmo
