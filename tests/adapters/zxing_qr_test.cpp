// QR codes through ZXing: the encoder's picture reads back as its text, picked PGM and PPM files
// scan while the scanner is open, and damaged picture files are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "adapters/zxing_qr.h"
#include "core/home/qr_encode.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

// Keeps the first of every four RGBA bytes, the red one, as the grey level. That is enough for a
// picture whose red, green and blue are equal; alpha is dropped.
GrayImage grayOf(const DecodedImage& image) {
    GrayImage g{image.width, image.height, {}};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) g.pixels.push_back(image.rgba[i]);
    return g;
}

TEST(ZxingQr, TheEncodedSessionReadsBack) {
    ZxingQrEncoder encoder;
    const std::string session = "6f1c2a9e-3b7d-4c1e-9a55-0d2f6e8b7c41";
    auto image = encoder.encode(session, 300);
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 300);
    EXPECT_EQ(decodeQr(grayOf(*image)), session);
    // The shell's picture of it, as a PPM file, reads back too.
    auto fromFile = readPnm(ppmBytes(*image));
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    EXPECT_EQ(decodeQr(*fromFile), session);
    EXPECT_FALSE(encoder.encode(session, 0).ok());
    // Even the largest QR code, version 40 at the lowest error correction, holds 2953 bytes.
    EXPECT_FALSE(encoder.encode(std::string(5000, 'x'), 300).ok()) << "too long for any QR version";
}

TEST(ZxingQr, APickedFileScansOnlyWhileTheScannerIsOpen) {
    const std::string fixture = std::string(TOLMO_FIXTURES_DIR) + "/qr/process-41.pgm";
    ImageFileQrScanner scanner;
    EXPECT_FALSE(scanner.scanFile(fixture).ok());
    std::vector<std::string> read;
    scanner.start([&read](const std::string& text) { read.push_back(text); });
    ASSERT_TRUE(scanner.scanFile(fixture).ok());
    // No tick or wait comes between the scan and this check, so the callback must have run before
    // scanFile returned.
    EXPECT_EQ(read, std::vector<std::string>{R"({"type":"processes","id":41})"});
    // A white picture holds no code.
    test::TempDir dir;
    // The file itself is well formed, with 64 * 64 = 4096 pixel bytes after its header, so the
    // refusal comes from finding no code.
    const std::string blank = dir.str() + "/blank.pgm";
    std::ofstream(blank, std::ios::binary) << "P5\n64 64\n255\n" << std::string(64 * 64, '\xff');
    EXPECT_FALSE(scanner.scanFile(blank).ok());
    EXPECT_FALSE(scanner.scanFile(dir.str() + "/missing.pgm").ok());
    scanner.stop();
    EXPECT_FALSE(scanner.scanFile(fixture).ok());
    // Still the one text from the successful scan: none of the refused scans reached the callback.
    EXPECT_EQ(read.size(), 1u);
}

TEST(ZxingQr, DamagedPictureFilesAreRefused) {
    // In turn: the ASCII variant, two pixel bytes where four are due, 16-bit samples, a huge width
    // with no pixels, a header that ends in a comment, and nothing at all. The 16-bit file has its
    // full 2 * 2 * 2 = 8 bytes, so its depth is what gets it refused, not its length.
    for (const std::string& bytes : {std::string("P2\n2 2\n255\n0 0 0 0"), std::string("P5\n2 2\n255\n\x01\x02"),
                                     std::string("P5\n2 2\n65535\n12345678"), std::string("P6\n99999 2\n255\n"),
                                     std::string("P5 # comment"), std::string()}) {
        EXPECT_FALSE(readPnm(bytes).ok()) << bytes;
    }
    auto commented = readPnm(std::string("P5\n# made by hand\n2 1\n255\n\x10\x20"));
    ASSERT_TRUE(commented.ok()) << commented.error();
    EXPECT_EQ(commented->pixels, (std::vector<std::uint8_t>{0x10, 0x20}));
}

}  // namespace
}  // namespace tolmo
