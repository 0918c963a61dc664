/*
 * Builds the one-artist, one-album list and turns a path into a decoder call. kindOf decides the
 * kind, and open starts the matching decoder or returns a failure that is already complete.
 */
#include "core/media/music_library.h"

namespace tolmo {

MusicLibrary::MusicLibrary() {
    artists.push_back({kArtistName, {MusicAlbum{kAlbumName, std::nullopt, {}}}});
}

AudioFileKind MusicLibrary::kindOf(const std::string& path) {
    // The file's own extension first: a folder of the path may hold either text.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The size test wants at least one character before the extension, and the comparison is
    // case-sensitive.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) return AudioFileKind::Wav;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) return AudioFileKind::Mp3;
    // Reached when the name ends in neither extension: "song.mp3.part" is still Mp3. With both
    // texts in the path, ".mp3" wins.
    if (path.find(".mp3") != std::string::npos) return AudioFileKind::Mp3;
    if (path.find(".wav") != std::string::npos) return AudioFileKind::Wav;
    return AudioFileKind::None;
}

std::string MusicLibrary::titleOf(const std::string& path, AudioFileKind kind) {
    if (kind != AudioFileKind::Mp3) return {};
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    // Cuts at the last dot only: "intro.v2.mp3" gives "intro.v2".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

AsyncResult<Result<AudioSourcePtr>> MusicLibrary::open(AudioDecoder& decoder, const std::string& path) {
    switch (kindOf(path)) {
        case AudioFileKind::Mp3:
            return decoder.openMp3(path);
        case AudioFileKind::Wav:
            return decoder.openWav(path);
        case AudioFileKind::None:
            break;
    }
    return readyAsync<Result<AudioSourcePtr>>(fail("not an audio file the player reads: " + path));
}

}  // namespace tolmo
