/*
 * Makes QR codes as RGBA pictures and reads them back from gray ones. A scan goes from the file's
 * bytes through readPnm to a gray image, then through decodeQr to the text, which is handed to the
 * callback given at start. Each stage reports bad input as an error or an empty value, and the
 * callback runs only when all have succeeded.
 */
#include "adapters/zxing_qr.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <cctype>
#include <exception>
#include <fstream>
#include <sstream>

namespace tolmo {

Result<DecodedImage> ZxingQrEncoder::encode(const std::string& text, int size) const {
    if (size <= 0 || size > 4096) return fail("QR size out of range");
    try {
        const ZXing::BitMatrix bits =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text, size, size);
        const auto gray = ZXing::ToMatrix<std::uint8_t>(bits);
        DecodedImage out;
        out.width = gray.width();
        out.height = gray.height();
        // Four bytes a pixel: a 300 by 300 code takes 360,000 bytes.
        out.rgba.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                const std::uint8_t v = gray.get(x, y);
                out.rgba.insert(out.rgba.end(), {v, v, v, 255});
            }
        }
        return out;
    } catch (const std::exception& e) {
        // The writer throws for a text too long for any QR version.
        return fail(std::string("QR code not made: ") + e.what());
    }
}

std::optional<std::string> decodeQr(const GrayImage& image) {
    // The view below holds only a pointer and the dimensions, so a short buffer would be read past
    // its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return std::nullopt;
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const ZXing::DecodeHints hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return result.text();
}

namespace {

// The next header number of a PNM file; comments ("#" to the line's end) are skipped.
bool headerNumber(const std::string& b, std::size_t& at, long& value) {
    while (at < b.size()) {
        // Stops on the newline, which the next round skips as white space.
        if (b[at] == '#') {
            while (at < b.size() && b[at] != '\n') ++at;
        } else if (std::isspace(static_cast<unsigned char>(b[at]))) {
            ++at;
        } else {
            break;
        }
    }
    long v = 0;
    const std::size_t start = at;
    // Seven digits at most keep the value below 10 million, so it cannot overflow; that still
    // exceeds the size limit the caller sets.
    while (at < b.size() && std::isdigit(static_cast<unsigned char>(b[at])) && at - start < 7)
        v = v * 10 + (b[at++] - '0');
    value = v;
    // False when no digit stood here, as at the end of the data or before a letter.
    return at > start;
}

}  // namespace

Result<GrayImage> readPnm(const std::string& b) {
    if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6')) return fail("not a binary PGM or PPM file");
    const int channels = b[1] == '5' ? 1 : 3;
    std::size_t at = 2;
    long w = 0, h = 0, maxValue = 0;
    if (!headerNumber(b, at, w) || !headerNumber(b, at, h) || !headerNumber(b, at, maxValue))
        return fail("damaged PNM header");
    // The limits also bound the memory: at most 8192 * 8192, about 67 million gray bytes.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || maxValue != 255) return fail("unsupported PNM size or depth");
    // Only one byte is skipped, since a sample may itself have the value of a space or newline.
    ++at;  // the one white-space byte before the samples
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // A header that ends the file leaves `at` one past the size, so this is tested before the
    // unsigned subtraction could wrap.
    if (at > b.size() || b.size() - at < pixels * channels) return fail("PNM file cut short");
    GrayImage image{static_cast<int>(w), static_cast<int>(h), {}};
    image.pixels.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pure green (0, 255, 0) gives 510 / 4 = 127, pure red 63, and white stays 255.
        const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at + i * channels);
        // Green weighs most; an even mix is enough for black-on-white codes.
        image.pixels[i] = channels == 1 ? p[0] : static_cast<std::uint8_t>((p[0] + 2 * p[1] + p[2]) / 4);
    }
    return image;
}

Status ImageFileQrScanner::scanFile(const std::string& path) {
    // The callback doubles as the scanning state: it is empty before start and after stop.
    if (!found_) return fail("the scanner is not open");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    Result<GrayImage> image = readPnm(s.str());
    if (!image.ok()) return fail(path + ": " + image.error());
    const std::optional<std::string> text = decodeQr(*image);
    if (!text) return fail(path + ": no QR code in the picture");
    // The callback may call stop or start, which replaces found_; the copy keeps the running
    // function alive.
    auto found = found_;
    found(*text);
    return Ok{};
}

}  // namespace tolmo
