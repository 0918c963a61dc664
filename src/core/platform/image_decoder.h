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

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // JPEG or PNG bytes.
    virtual Result<DecodedImage> decode(const std::string& bytes) const = 0;
};

}  // namespace tolmo
