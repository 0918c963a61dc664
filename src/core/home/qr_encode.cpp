/*
 * Builds the session's QR image and shows it in its panel. Encode asks the encoder for pixels,
 * passes a good result to qrEncodeFinished, and opens the panel with its close button.
 * qrEncodeFinished sizes the image node and stores the pixels there as the PPM bytes that ppmBytes
 * makes.
 */
#include "core/home/qr_encode.h"

#include <memory>

#include "core/platform/qr.h"
#include "core/session/config.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

QREncode::QREncode(Screen& screen, Config& config, QrEncoder* encoder)
    : screen_(screen), config_(config), encoder_(encoder) {
    panelQrEncode = screen.find("panelQrEncode");
    imageQrCode = screen.find("imageQrCode");
    btCloseQrEncode = screen.find("btCloseQrEncode");
}

void QREncode::Encode() {
    QrEncoder* encoder = encoder_;
    // Without an encoder, with another code type or after a failed encode the image node is left
    // untouched; the panel opens all the same.
    if (encoder && codeType_ == kQrCodeType) {
        Result<DecodedImage> image = encoder->encode(orEmpty(config_.session_id), kSessionQrPixels);
        if (image.ok()) qrEncodeFinished(*image);
    }
    showPanel(screen_, panelQrEncode);
    setShown(btCloseQrEncode, true);
}

void QREncode::qrEncodeFinished(const DecodedImage& image) {
    // Refusing a zero height here also keeps the division below valid. A square 512 by 512 image
    // has ratio 1, so it is drawn 1360 by 1360.
    if (!imageQrCode || image.width <= 0 || image.height <= 0) return;
    const double ratio = static_cast<double>(image.width) / image.height;
    imageQrCode->width = kSessionQrWidth;
    imageQrCode->height = kSessionQrWidth / ratio;
    imageQrCode->picture = Picture{std::make_shared<const std::string>(ppmBytes(image)), image.width, image.height};
    imageQrCode->active = true;
}

void QREncode::closeEncode() {
    setShown(panelQrEncode, false);
    setShown(btCloseQrEncode, false);
}

void QREncode::setCodeType(int index) {
    codeType_ = index;
}

std::string ppmBytes(const DecodedImage& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // Four bytes per pixel are required, so the loop never reads past the buffer. A 2 by 2 image
    // needs 16 bytes and gives an 11-byte header plus 12 colour bytes; alpha is dropped.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < pixels * 4) return {};
    std::string out = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    out.reserve(out.size() + pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        out.push_back(static_cast<char>(image.rgba[i * 4]));
        out.push_back(static_cast<char>(image.rgba[i * 4 + 1]));
        out.push_back(static_cast<char>(image.rgba[i * 4 + 2]));
    }
    return out;
}

}  // namespace tolmo
