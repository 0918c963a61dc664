#pragma once
#include <functional>
#include <string>

#include "core/platform/image_decoder.h"
#include "core/runtime/result.h"

namespace tolmo {

class QrScanner {
public:
    virtual ~QrScanner() = default;
    virtual bool available() const = 0;
    // Starts the preview; each decoded text is handed to `found` until stop().
    virtual void start(std::function<void(const std::string&)> found) = 0;
    virtual void stop() = 0;
};

class QrEncoder {
public:
    virtual ~QrEncoder() = default;
    virtual Result<DecodedImage> encode(const std::string& text, int size) const = 0;
};

}  // namespace tolmo
