#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime/result.h"

namespace tolmo {

// A decoded picture: 8-bit RGBA rows, top first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // JPEG or PNG bytes.
    virtual Result<DecodedImage> decode(const std::string& bytes) const = 0;
    // The pixel size only; decoders that can read it from the header alone should, so that
    // showing a picture does not cost a full decode on the frame thread.
    virtual Result<ImageSize> probe(const std::string& bytes) const {
        auto image = decode(bytes);
        if (!image.ok()) return fail(image.error());
        return ImageSize{image->width, image->height};
    }
};

}  // namespace tolmo
