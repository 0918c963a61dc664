#pragma once
// Files served in parts, so that a download cut short can resume: "Accept-Ranges: bytes", an ETag
// of the content, one range of "Range: bytes=N-", "bytes=N-M" or "bytes=-N" as 206, the whole
// under 200 when "If-Range" names other content (or several ranges are asked), 416 past the end.
#include <httplib.h>

#include <cstddef>
#include <string>

namespace tolmo::sim {

// A strong ETag of the bytes: quoted, changes with any change of the content.
std::string etagOf(const std::string& bytes);

struct RangeAnswer {
    int status = 200;  // 200 (the whole), 206 (first, length) or 416
    size_t first = 0;
    size_t length = 0;
};

// What to answer over total bytes for the request's Range and If-Range headers (empty: none).
RangeAnswer answerRange(const std::string& range, const std::string& ifRange, const std::string& etag, size_t total);

// The bytes under type, whole or in the part the request asks for.
void replyBytes(const httplib::Request& req, httplib::Response& res, const std::string& bytes, const std::string& type);

}  // namespace tolmo::sim
