#include "fakes/fake_audio.h"

#include <charconv>

namespace tolmo::test {

Result<AudioClip> FakeAudioDecoder::decode(const std::string& bytes, const std::string& prefix) {
    if (bytes.rfind(prefix, 0) != 0) return fail("not " + prefix.substr(0, 3) + " data");
    double seconds = 0;
    auto [p, ec] = std::from_chars(bytes.data() + prefix.size(), bytes.data() + bytes.size(), seconds);
    if (ec != std::errc() || seconds < 0 || seconds > 3600) return fail("bad test clip");
    AudioClip clip;
    clip.sampleRate = 8000;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), 0.0f);
    return clip;
}

}  // namespace tolmo::test
