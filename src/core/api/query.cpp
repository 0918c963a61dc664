/*
 * Builds a query string pair by pair. The public adders return the object so that calls chain, and
 * they share add, which expects a value already fit for an address.
 */
#include "core/api/query.h"

namespace tolmo {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that c >> 4 gives 0 to 15 for bytes from 0x80 up as well.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            // The byte 0xE9 becomes "%E9": 0xE9 >> 4 is 14, "E", and the low half is 9.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

void Query::add(std::string_view name, std::string_view encodedValue) {
    query_ += query_.empty() ? '?' : '&';
    query_.append(name);
    query_ += '=';
    query_.append(encodedValue);
}

Query& Query::text(std::string_view name, std::string_view value) {
    add(name, percentEncode(value));
    return *this;
}

Query& Query::number(std::string_view name, std::int64_t value) {
    add(name, std::to_string(value));
    return *this;
}

Query& Query::literal(std::string_view name, std::string_view value) {
    add(name, value);
    return *this;
}

}  // namespace tolmo
