/*
 * Reads only a picture's size and returns a uniform picture of that size. The PNG header is tried
 * first, then the test form, and one range check covers both.
 */
#include "fakes/fake_image_decoder.h"

#include <cstdint>
#include <cstdio>

namespace tolmo::test {

namespace {

constexpr int kMaxSide = 4096;

// Most significant byte first: 00 00 01 02 gives 258. Needs four bytes from `at`, which pngSize
// ensures by requiring 24. The unsigned cast keeps bytes above 0x7F from sign-extending.
std::uint32_t bigEndian32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Width and height from the IHDR chunk that follows the signature.
bool pngSize(const std::string& b, long& w, long& h) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.compare(0, 8, signature) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    w = static_cast<long>(bigEndian32(b, 16));
    h = static_cast<long>(bigEndian32(b, 20));
    return true;
}

bool testSize(const std::string& b, long& w, long& h) {
    if (b.rfind("img:", 0) != 0) return false;
    char tail = 0;
    // Exactly two conversions must succeed: "img:4x3" passes, while "img:4x3z" also fills tail,
    // returns 3 and is refused.
    return std::sscanf(b.c_str() + 4, "%ldx%ld%c", &w, &h, &tail) == 2;
}

}  // namespace

std::string FakeImageDecoder::image(int width, int height) {
    return "img:" + std::to_string(width) + "x" + std::to_string(height);
}

Result<DecodedImage> FakeImageDecoder::decode(const std::string& bytes) const {
    ++decodes_;
    long w = 0, h = 0;
    if (failAll || !(pngSize(bytes, w, h) || testSize(bytes, w, h))) return fail("not a picture");
    // Checked before multiplying, which bounds the buffer at 4096 * 4096 * 4 = 67108864 bytes.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail("picture size out of range");
    DecodedImage img;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.rgba.assign(static_cast<std::size_t>(w * h * 4), 0x80);
    return img;
}

}  // namespace tolmo::test
