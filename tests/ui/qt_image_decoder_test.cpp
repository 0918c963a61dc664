// The app's image decoder on real JPEG and PNG bytes, and on bytes it must refuse.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "app/qt_image_decoder.h"

namespace tolmo::test {
namespace {

// Makes its own pictures in memory with Qt's encoders, then checks that the decoder returns tight
// RGBA rows for good ones and an error for the rest. Size limits are tested on both sides of
// kMaxSide, and one header is forged to claim a huge picture. The size probe is held to the same
// answers as a full decode wherever the header is enough to decide.
std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The CRC of PNG chunks.
std::uint32_t crc32(const std::string& bytes, std::size_t from, std::size_t to) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        // One bit per round: 0u - (c & 1u) is all ones when the low bit is set and zero otherwise,
        // so the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

QImage filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(QtImageDecoder, DecodesPngAndJpegToRgbaRows) {
    const app::QtImageDecoder decoder;
    struct Case {
        const char* format;
        int width, height;
    };
    // The last case lies exactly on the width limit and must pass; one pixel more is refused in
    // the next test.
    for (const Case& c : {Case{"PNG", 3, 2}, Case{"JPEG", 64, 48}, Case{"PNG", app::QtImageDecoder::kMaxSide, 1}}) {
        SCOPED_TRACE(c.format);
        Result<DecodedImage> image = decoder.decode(encoded(filled(c.width, c.height, Qt::red), c.format));
        ASSERT_TRUE(image.ok()) << image.error();
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        // Rows carry no padding: 3 x 2 pixels give 24 bytes. It is an ASSERT because the lines
        // below index into the buffer.
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        // Red, opaque, in RGBA order (JPEG keeps it within a few levels).
        EXPECT_GT(image->rgba[0], 240);
        EXPECT_LT(image->rgba[1], 16);
        EXPECT_LT(image->rgba[2], 16);
        EXPECT_EQ(image->rgba[3], 255);
    }
}

TEST(QtImageDecoder, RefusesWhatIsNotAWholeJpegOrPngOfAllowedSize) {
    const app::QtImageDecoder decoder;
    const std::string png = encoded(filled(20, 10, Qt::blue), "PNG");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"BMP", encoded(filled(4, 4, Qt::green), "BMP")},
        {"PNG cut after its header", png.substr(0, 40)},
        {"PNG wider than the limit", encoded(filled(app::QtImageDecoder::kMaxSide + 1, 1, Qt::red), "PNG")},
        {"PNG taller than the limit", encoded(filled(1, app::QtImageDecoder::kMaxSide + 1, Qt::red), "PNG")},
    };
    // The cut PNG keeps its 8-byte signature and 25-byte IHDR chunk whole, 33 of the 40 bytes, so
    // it is the missing pixel data that must cause the refusal.
    for (const auto& c : cases) {
        Result<DecodedImage> image = decoder.decode(c.bytes);
        EXPECT_FALSE(image.ok()) << c.what;
    }
}

TEST(QtImageDecoder, RefusesAHugeSizeFromTheHeaderAlone) {
    // A PNG whose header claims 100000 x 100000 pixels, with no pixel data behind it.
    std::string png = encoded(filled(1, 1, Qt::red), "PNG");
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        // PNG numbers are big-endian, highest byte first: 100000 is 0x000186A0 and is stored as 00
        // 01 86 A0.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, 100000);
    put32(20, 100000);
    // The checksum must come after both sizes are written, since it covers them. It runs from the
    // type at 12 up to 29, where the CRC itself is stored.
    put32(29, crc32(png, 12, 29));  // IHDR: type and 13 bytes of data
    Result<DecodedImage> image = app::QtImageDecoder().decode(png);
    ASSERT_FALSE(image.ok());
    // The wording is checked because this file would also fail for its missing pixels; only the
    // size message shows that the header decided.
    EXPECT_NE(image.error().find("too large"), std::string::npos) << image.error();
}

TEST(QtImageDecoder, ProbeReadsTheSizeAndRefusesWhatDecodeRefusesByItsHeader) {
    const app::QtImageDecoder decoder;
    const std::string jpeg = encoded(filled(64, 48, Qt::red), "JPEG");
    Result<ImageSize> size = decoder.probe(jpeg);
    ASSERT_TRUE(size.ok()) << size.error();
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 48);
    size = decoder.probe(encoded(filled(3, 2, Qt::blue), "PNG"));
    ASSERT_TRUE(size.ok()) << size.error();
    EXPECT_EQ(size->width, 3);
    EXPECT_EQ(size->height, 2);
    // The cut PNG from the decode test is not in this list, as its header is intact and the fault
    // lies beyond it.
    for (const std::string& bad : {std::string(), std::string("text"), encoded(filled(4, 4, Qt::green), "BMP"),
                                   encoded(filled(app::QtImageDecoder::kMaxSide + 1, 1, Qt::red), "PNG")})
        EXPECT_FALSE(decoder.probe(bad).ok());
}

}  // namespace
}  // namespace tolmo::test
