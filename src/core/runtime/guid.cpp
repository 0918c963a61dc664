/*
 * Writes random GUID texts and checks that a text has their form; the check covers length, hyphens
 * and lower-case digits, not the version or variant bits.
 */
#include "core/runtime/guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace tolmo {

std::string newGuid() {
    // random_device reads the system's entropy source; one per call keeps it thread-safe.
    std::random_device rd;
    std::array<std::uint8_t, 16> b{};
    for (std::size_t i = 0; i < b.size(); i += 4) {
        std::uint32_t r = rd();
        for (std::size_t k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Only the high bits are fixed: 0xB7 becomes 0x47, so the third group starts with 4, and the
    // next line makes the fourth start with 8, 9, a or b.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Two digits per byte put the hyphens at text positions 8, 13, 18 and 23, where isGuidText
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 0x0F]);
    }
    return out;
}

bool isGuidText(const std::string& t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace tolmo
