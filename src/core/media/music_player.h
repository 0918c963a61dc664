#pragma once
// The audio player of an audio content item (template "audioContent", part "musicPlayer"): a
// play/pause toggle, next and previous, shuffle and repeat toggles, a display time bar and an
// interactive one, the elapsed and total times, a volume bar with four icons, and the artist, title
// and cover of the track. It plays the file at the widget's pathMusic and holds itself paused
// while the process menu is open or a step change is pending.
#include <cstddef>
#include <memory>
#include <random>
#include <string>

#include "core/media/media_services.h"
#include "core/media/music_library.h"
#include "core/media/player_parts.h"
#include "core/runtime/routine.h"
#include "core/ui/widget.h"

namespace tolmo {

class MusicPlayer : public Widget {
public:
    enum class Repeat { None, All, One };
    // Shuffle and repeat buttons: white when off, RGBA 246, 87, 86, 255 when on.
    static constexpr const char* kColourOff = "#ffffff";
    static constexpr const char* kColourOn = "#f65756";
    static constexpr double kStartVolume = 0.8;

    MusicPlayer(Node& audioContent, PauseFlags flags, MediaServices services);

    void Start() override;
    void Update() override;

    // Controls.
    void OnClick_TogglePlay();
    void OnClick_NextSong();
    void OnClick_PreviousSong();
    void OnClick_Shuffle();
    void OnClick_Repeat();
    void OnScrubBarHeadMove(double value);
    void OnPointerUp();
    void OnSliderValueChanged(double value);

    void Play();
    void Pause();
    void LoadTrack(std::size_t index);

    MusicLibrary library;
    std::size_t currentArtist = 0;
    std::size_t currentAlbum = 0;
    std::size_t currentTrack = 0;
    bool m_IsPlaying = false;
    bool m_IsDragging = false;
    double trackLength = 0;
    bool m_AutoPlay = true;
    bool m_Shuffle = false;
    Repeat repeat = Repeat::None;

    // Parts.
    Node* pathMusic;
    Node* player;
    Node* unavailable;
    Node* cover;
    Node* artistName;
    Node* trackTitle;
    Node* btPlay;
    Node* btPause;
    Node* btNextSong;
    Node* btPreviousSong;
    Node* btShuffle;
    Node* btRepeat;
    Node* repeatOne;
    Node* displayTimeBar;
    Node* interactiveTimeBar;
    Node* timeElapsed;
    Node* timeTotal;
    Node* volumeBar;
    VolumeIcons volumeIcons;

    AudioOutput* output() { return output_.get(); }

private:
    Routine loadFile(std::string path);
    void showUnavailable(const std::string& why);
    void endOfTrack();
    std::size_t trackCount() const;
    std::size_t randomOtherTrack();
    void showTime(double seconds);

    PauseFlags flags_;
    MediaServices services_;
    std::unique_ptr<AudioOutput> output_;
    std::minstd_rand random_{7};
    RoutineScope scope_;
};

}  // namespace tolmo
