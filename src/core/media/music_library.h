#pragma once
// The audio player's track list: artists, each with albums, each with a name, an optional cover and
// its tracks. The module's widget carries one artist with one album and the item's one track.
#include <optional>
#include <string>
#include <vector>

#include "core/platform/audio.h"
#include "core/ui/node.h"

namespace tolmo {

struct MusicTrack {
    std::string title;
    AudioSourcePtr source;
};

struct MusicAlbum {
    std::string name;
    std::optional<Picture> cover;
    std::vector<MusicTrack> tracks;
};

struct MusicArtist {
    std::string name;
    std::vector<MusicAlbum> albums;
};

enum class AudioFileKind { None, Mp3, Wav };

class MusicLibrary {
public:
    // The artist and album of the module's widget.
    static constexpr const char* kArtistName = "TOLMO";
    static constexpr const char* kAlbumName = "Process";

    MusicLibrary();

    // By the file name's extension ".wav" or ".mp3"; failing that by the path's text: ".mp3"
    // anywhere makes MPEG audio, else ".wav" a WAVE file, else nothing.
    static AudioFileKind kindOf(const std::string& path);
    // The file name without directory and extension for MPEG audio; empty for WAVE.
    static std::string titleOf(const std::string& path, AudioFileKind kind);

    // Opens the file at `path` as its kind says; the error when it gives no track.
    static AsyncResult<Result<AudioSourcePtr>> open(AudioDecoder& decoder, const std::string& path);

    std::vector<MusicArtist> artists;
};

}  // namespace tolmo
