#pragma once
// Builds [MS-NRBF] byte streams by hand, for exact-layout checks and for damaged or foreign files.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace tolmo::test {

class NrbfBytes {
public:
    NrbfBytes& u8(std::uint8_t b) {
        s_.push_back(static_cast<char>(b));
        return *this;
    }
    NrbfBytes& bytes(std::initializer_list<std::uint8_t> bs) {
        for (auto b : bs) u8(b);
        return *this;
    }
    NrbfBytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return bytes({static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                      static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)});
    }
    NrbfBytes& raw(const std::string& text) {
        s_ += text;
        return *this;
    }
    // A LengthPrefixedString whose length fits one byte.
    NrbfBytes& lps(const std::string& text) { return u8(static_cast<std::uint8_t>(text.size())).raw(text); }

    // Header (root 1, header -1, version 1.0) and library 2.
    NrbfBytes& prologue(const std::string& library = "Lib") {
        u8(0).i32(1).i32(-1).i32(1).i32(0);
        return u8(12).i32(2).lps(library);
    }
    // Class record 1 with String members only.
    NrbfBytes& stringClass(const std::string& name, std::initializer_list<const char*> members) {
        u8(5).i32(1).lps(name).i32(static_cast<std::int32_t>(members.size()));
        for (const char* m : members) lps(m);
        for (std::size_t i = 0; i < members.size(); ++i) u8(1);
        return i32(2);
    }
    NrbfBytes& str(std::int32_t id, const std::string& text) { return u8(6).i32(id).lps(text); }
    NrbfBytes& ref(std::int32_t id) { return u8(9).i32(id); }
    NrbfBytes& null() { return u8(10); }
    NrbfBytes& end() { return u8(11); }

    const std::string& get() const { return s_; }
    operator std::string() const { return s_; }

private:
    std::string s_;
};

}  // namespace tolmo::test
