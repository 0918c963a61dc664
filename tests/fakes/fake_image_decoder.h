#pragma once
// Decodes without an image library. Understands the size in a PNG header, and the test form
// "img:WxH"; anything else is an error, as are pictures larger than 4096 x 4096.
#include <string>

#include "core/platform/image_decoder.h"

namespace tolmo::test {

class FakeImageDecoder : public ImageDecoder {
public:
    Result<DecodedImage> decode(const std::string& bytes) const override;

    // Test form of a picture of this size.
    static std::string image(int width, int height);

    bool failAll = false;
    int decodes() const { return decodes_; }

private:
    mutable int decodes_ = 0;
};

}  // namespace tolmo::test
