#pragma once
// QR codes through ZXing: the encoder of the session QR code, and a scanner that decodes a picked
// image file, for a device without a camera (and for the headless driver). Image files are read
// as binary PGM or PPM; the shell decodes other formats and hands luminance to decodeQr.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/qr.h"
#include "core/runtime/result.h"

namespace tolmo {

class ZxingQrEncoder : public QrEncoder {
public:
    // A QR code of `text`, `size` pixels square, black on white with a quiet zone.
    Result<DecodedImage> encode(const std::string& text, int size) const override;
};

// Eight-bit luminance rows, top first.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The text of the first QR code found in the picture, if any.
std::optional<std::string> decodeQr(const GrayImage& image);
// A binary PGM (P5) or PPM (P6) file with 8-bit samples; anything else is an error.
Result<GrayImage> readPnm(const std::string& bytes);

class ImageFileQrScanner : public QrScanner {
public:
    bool available() const override { return true; }
    void start(std::function<void(const std::string&)> found) override { found_ = std::move(found); }
    void stop() override { found_ = nullptr; }
    bool scanning() const { return static_cast<bool>(found_); }
    // Decodes the picture in `path` and hands its text on while scanning. Fails when nothing
    // scans, the file cannot be read, or it holds no QR code.
    Status scanFile(const std::string& path);

private:
    std::function<void(const std::string&)> found_;
};

}  // namespace tolmo
