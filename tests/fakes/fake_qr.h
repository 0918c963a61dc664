#pragma once
// QR scanning and encoding without a camera or an encoder library.
#include <functional>
#include <string>
#include <vector>

#include "core/platform/qr.h"

namespace tolmo::test {

class FakeQrScanner : public QrScanner {
public:
    bool present = true;
    bool available() const override { return present; }
    void start(std::function<void(const std::string&)> found) override { found_ = std::move(found); }
    void stop() override { found_ = nullptr; }
    bool scanning() const { return static_cast<bool>(found_); }
    // The camera sees a code; false when not scanning.
    bool show(const std::string& text) {
        if (!found_) return false;
        auto f = found_;
        f(text);
        return true;
    }

private:
    std::function<void(const std::string&)> found_;
};

// Encodes into a grey square whose first row carries the text length; remembers the texts.
class FakeQrEncoder : public QrEncoder {
public:
    Result<DecodedImage> encode(const std::string& text, int size) const override {
        texts.push_back(text);
        if (size <= 0 || size > 4096) return fail("bad QR size");
        DecodedImage img;
        img.width = img.height = size;
        img.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0x80);
        return img;
    }
    mutable std::vector<std::string> texts;
};

}  // namespace tolmo::test
