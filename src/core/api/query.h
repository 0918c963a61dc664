#pragma once
// The query part of a platform address. Texts typed by the user go in percent-encoded, so that
// "&", "=", "#", "?" or a line break stay inside their value; numbers go in invariant decimal.
#include <cstdint>
#include <string>
#include <string_view>

namespace tolmo {

// Every byte outside the unreserved characters of an address (letters, digits, "-", ".", "_",
// "~") as "%XX", upper-case hex; UTF-8 text byte by byte, a space as "%20".
std::string percentEncode(std::string_view text);

// "?name=value&name=value", in the order added; empty when nothing was added.
class Query {
public:
    // A text typed by the user (a name, a code): percent-encoded.
    Query& text(std::string_view name, std::string_view value);
    Query& number(std::string_view name, std::int64_t value);
    // A value written by the module itself, sent exactly as given.
    Query& literal(std::string_view name, std::string_view value);

    const std::string& str() const { return query_; }
    bool empty() const { return query_.empty(); }

private:
    void add(std::string_view name, std::string_view encodedValue);
    std::string query_;
};

}  // namespace tolmo
