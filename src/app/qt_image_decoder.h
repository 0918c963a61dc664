#pragma once
// The image decoder port on QImageReader: JPEG and PNG only, and nothing larger than 8192 pixels on
// a side, which is refused from the header before any pixel is decoded.
#include "core/platform/image_decoder.h"

namespace tolmo::app {

class QtImageDecoder final : public ImageDecoder {
public:
    static constexpr int kMaxSide = 8192;

    Result<DecodedImage> decode(const std::string& bytes) const override;
    // Format and size from the header; the pixels are decoded once more only to be shown.
    Result<ImageSize> probe(const std::string& bytes) const override;
};

}  // namespace tolmo::app
