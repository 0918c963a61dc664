/*
 * Turns bytes held in memory into a whole, partial or refused HTTP answer. replyBytes tags the
 * content, passes the tag and the request's two headers to answerRange, then builds its own
 * headers and body from the status, first byte and length that come back. Text that does not parse
 * as one single range falls back to the whole under 200; 416 answers a range that parses but
 * selects no byte.
 */
#include "byte_ranges.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolmo::sim {
namespace {

// Digits only: an empty text, a sign, trailing characters or an overflowing value give nullopt,
// which answerRange treats as if no range was asked.
std::optional<unsigned long long> number(std::string_view text) {
    unsigned long long n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

std::string etagOf(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    // As plain char, bytes from 0x80 could be negative and flip the upper bits of the hash too.
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string tag = "\"";
    for (int shift = 60; shift >= 0; shift -= 4) tag += kHex[(hash >> shift) & 15];
    return tag + "-" + std::to_string(bytes.size()) + "\"";
}

RangeAnswer answerRange(const std::string& range, const std::string& ifRange, const std::string& etag, size_t total) {
    RangeAnswer whole{200, 0, total};
    constexpr std::string_view kUnit = "bytes=";
    std::string_view wanted = range;
    if (wanted.substr(0, kUnit.size()) != kUnit) return whole;
    wanted.remove_prefix(kUnit.size());
    // Another content than the one the client holds a part of: it gets the whole anew.
    if (!ifRange.empty() && ifRange != etag) return whole;
    auto dash = wanted.find('-');
    if (dash == std::string_view::npos || wanted.find(',') != std::string_view::npos) return whole;
    auto firstText = wanted.substr(0, dash), lastText = wanted.substr(dash + 1);
    RangeAnswer part{206, 0, 0};
    if (firstText.empty()) {  // the last N bytes
        auto suffix = number(lastText);
        if (!suffix) return whole;
        if (*suffix == 0 || total == 0) return {416, 0, 0};
        // Clamped to the content: the last 500 bytes of 200 give first 0 and length 200.
        part.length = static_cast<size_t>(std::min<unsigned long long>(*suffix, total));
        part.first = total - part.length;
        return part;
    }
    auto first = number(firstText);
    if (!first) return whole;
    // Keeps total - 1 from wrapping on empty content, which the check of first against total then
    // answers with 416.
    unsigned long long last = total == 0 ? 0 : total - 1;
    if (!lastText.empty()) {
        auto asked = number(lastText);
        if (!asked) return whole;
        if (*asked < *first) return {416, 0, 0};
        last = std::min(last, *asked);
    }
    if (*first >= total) return {416, 0, 0};
    part.first = static_cast<size_t>(*first);
    // Both ends are inclusive: bytes=100-499 over 200 bytes has last cut to 199, so length is 100.
    part.length = static_cast<size_t>(last - *first + 1);
    return part;
}

void replyBytes(const httplib::Request& req, httplib::Response& res, const std::string& bytes,
                const std::string& type) {
    const std::string etag = etagOf(bytes);
    res.set_header("Accept-Ranges", "bytes");
    res.set_header("ETag", etag);
    auto answer = answerRange(req.get_header_value("Range"), req.get_header_value("If-Range"), etag, bytes.size());
    res.status = answer.status;
    if (answer.status == 416) {
        res.set_header("Content-Range", "bytes */" + std::to_string(bytes.size()));
        return;
    }
    if (answer.status == 206) {
        res.set_header("Content-Range", "bytes " + std::to_string(answer.first) + "-" +
                                            std::to_string(answer.first + answer.length - 1) + "/" +
                                            std::to_string(bytes.size()));
    }
    res.set_content(bytes.substr(answer.first, answer.length), type);
}

}  // namespace tolmo::sim
