#pragma once
// The session's QR code on the home screen: Config.session_id encoded as an image in its own modal
// panel, which other kinds of devices read to log in with the same session.
#include <string>

#include "core/platform/image_decoder.h"
#include "core/platform/qr.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Config;
class Screen;

// Symbology indexes of the encoder setting: 0 QR code, 1 Code 39, 2 Code 128, 3 EAN-8, 4 EAN-13,
// 5 none. Only the QR code is drawn; the others give no image.
inline constexpr int kQrCodeType = 0;
// Width of the session QR image, in canvas units; its height follows the image's proportions.
inline constexpr double kSessionQrWidth = 1360;
// Pixels per side asked of the encoder.
inline constexpr int kSessionQrPixels = 512;

class QREncode : public Controller {
public:
    // The encoder is the port's at the time of each Encode; none gives an empty panel.
    QREncode(Screen& screen, Config& config, QrEncoder* encoder);

    Node* panelQrEncode = nullptr;
    Node* imageQrCode = nullptr;
    Node* btCloseQrEncode = nullptr;

    void Encode();
    void qrEncodeFinished(const DecodedImage& image);
    void closeEncode();
    void setCodeType(int index);

private:
    Screen& screen_;
    Config& config_;
    QrEncoder* encoder_;  // null: no QR image
    int codeType_ = kQrCodeType;
};

// An image as a binary PPM file (P6), a format every picture reader of the shell knows.
std::string ppmBytes(const DecodedImage& image);

}  // namespace tolmo
