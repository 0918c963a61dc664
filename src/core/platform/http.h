#pragma once
// HTTP client port. Requests run in the background; the reply arrives as an AsyncResult that a
// routine co_awaits. Destroying the result (its routine or screen is gone) cancels the transfer.
#include <cstdint>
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

    // Where the reply body goes. Memory: HttpReply::body. File: streamed to a temporary file next
    // to `replyFile` (an absolute path) while it arrives, renamed over it only when the transfer
    // succeeded with a 2xx status, a body that is not empty and as long as announced; on any
    // failure the temporary is removed and an older file of that name stays as it was. Nowhere:
    // received and counted, then dropped.
    enum class ReplyTo { Memory, File, Nowhere };
    ReplyTo replyTo = ReplyTo::Memory;
    std::string replyFile;
    // The reply file is flushed to disk before the rename. Off for a batch whose caller makes the
    // whole of it durable at its end.
    bool replyFileSync = true;

    // Requests naming the same sequence run one at a time, in the order sent: each starts the
    // moment the one before it ends, between frames. Empty: no sequence.
    std::string sequence;
};

struct HttpReply {
    bool ok = false;          // transport succeeded and status is 2xx
    int status = 0;           // HTTP status, 0 when no reply arrived
    int transportError = 0;   // adapter's error code, 0 on success
    std::string error;        // human-readable transport error, empty on success
    std::string body;         // reply body, bytes as received (ReplyTo::Memory)
    std::uint64_t bodyBytes = 0;  // bytes of the body received, wherever they went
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
