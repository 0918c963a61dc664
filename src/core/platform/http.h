#pragma once
// HTTP client port. Requests run in the background; the reply arrives as an AsyncResult that a
// routine co_awaits. Destroying the result (its routine or screen is gone) cancels the transfer.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/async.h"

namespace tolmo {

struct HttpRequest {
    // No time limit at all, not even for a transfer that stalls: the caller waits until the server
    // answers or the caller is gone.
    static constexpr long kNoTimeLimit = -1;

    std::string method = "GET";  // GET, POST, PUT
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // raw UTF-8 body
    std::string bodyFile;  // absolute path of a file to stream as the body instead (uploads)
    // With a body file: the body is bodyPrefix, the file's bytes in standard Base64 (padded, no
    // line breaks), then bodySuffix, encoded while it is sent, so the file is never read whole.
    bool bodyFileBase64 = false;
    std::string bodyPrefix;
    std::string bodySuffix;
    bool keepAlive = true;
    long timeoutMs = 0;  // 0: the adapter's default; kNoTimeLimit: none
    bool noProxy = false;
};

struct HttpReply {
    bool ok = false;          // transport succeeded and status is 2xx
    int status = 0;           // HTTP status, 0 when no reply arrived
    int transportError = 0;   // adapter's error code, 0 on success
    std::string error;        // human-readable transport error, empty on success
    std::string body;         // reply body, bytes as received
};

// Fraction of a transfer done, for progress bars; written by the adapter on the frame thread.
struct HttpProgress {
    double fraction = 0.0;
    bool done = false;
};

class Http {
public:
    virtual ~Http() = default;
    virtual AsyncResult<HttpReply> send(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) = 0;
};

}  // namespace tolmo
