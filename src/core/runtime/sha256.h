#pragma once
// SHA-256 (FIPS 180-4), fed in pieces.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolmo {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    // The digest in lower-case hex; the object is spent afterwards.
    std::string hexDigest();

private:
    void block(const unsigned char* p);

    std::array<std::uint32_t, 8> h_;
    std::array<unsigned char, 64> buffer_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;  // bytes fed
};

std::string sha256Hex(std::string_view bytes);

}  // namespace tolmo
