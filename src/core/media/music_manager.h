#pragma once
// The question-audio player of a choice step (template "audioContent", part "musicManager"): a
// play/pause toggle, the time display NowPlaying and a volume bar. It plays the file named by the
// preference "AudioLink", decoded whole (MPEG audio, or a WAVE file), and resumes from where it
// was paused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/media/media_services.h"
#include "core/media/player_parts.h"
#include "core/runtime/clock.h"
#include "core/runtime/routine.h"
#include "core/ui/widget.h"

namespace tolmo {

class MusicManager;

// The time display: "---" with no track, else position and length as "mm:ss/mm:ss    ", and a bar.
class NowPlaying {
public:
    NowPlaying(Node& root, MusicManager& manager);
    void Update();
    Node* label;
    Node* bar;

private:
    MusicManager& manager_;
};

class MusicManager : public Widget {
public:
    struct Track {
        std::shared_ptr<const AudioClip> clip;
        AudioSourcePtr source;
        double length() const { return clip->length(); }
    };

    MusicManager(Node& audioContent, PauseFlags flags, MediaServices services);

    void Start() override;
    void Update() override;

    void TogglePlay();
    void Play();
    void Pause();
    void SelectTrack(std::int32_t number);
    void OnVolumeChanged(double value);

    // Where the track is: the output's time while playing, the resume position while paused.
    double position() const;
    const Track* currentTrack() const;

    // Settings, with their defaults.
    std::vector<Track> playList;
    bool repeat = false;
    bool autoAdvance = true;
    bool recycle = true;
    bool playOnAwake = false;
    Seconds fadeInTime{0.5};
    Seconds fadeOutTime{1.0};
    double volume = 0.5;
    bool loadFromResources = false;
    // State.
    std::int32_t trackNumber = -1;
    bool isPlaying = false;
    double saveTime = 0;

    // Parts.
    Node* player;
    Node* unavailable;
    Node* btToggle;
    Node* iconPlay;
    Node* iconPause;
    Node* volumeBar;
    VolumeIcons volumeIcons;
    NowPlaying nowPlaying;

    AudioOutput* output() { return output_.get(); }

private:
    enum class Fade { None, In, Out };
    Routine loadAfterStart();
    void showUnavailable(const std::string& why);
    void startTrack(double from);
    void advanceFade();
    bool outputFinished() const;

    PauseFlags flags_;
    MediaServices services_;
    std::unique_ptr<AudioOutput> output_;
    AudioSourcePtr playingSource_;
    Fade fade_ = Fade::None;
    Seconds fadeEnd_{0};
    RoutineScope scope_;
};

}  // namespace tolmo
