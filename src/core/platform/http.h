#pragma once
// HTTP client port. Requests run in the background; the reply arrives as an AsyncResult that a
// routine co_awaits. Destroying the result (its routine or screen is gone) cancels the transfer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/async.h"

namespace tolmo {

// What a request is for. Each lane has its own share of the transport's connections, so a
// request of one lane that stalls never delays one of another: the call poll, the
// synchronisation, and what the technician waits for (search, details, download).
enum class HttpLane { User, Sync, Poll };
inline constexpr int kHttpLanes = 3;

struct HttpRequest {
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
    bool noProxy = false;
    HttpLane lane = HttpLane::User;
    // Time limits by progress, never on the whole transfer: the connection made within
    // connectTimeoutMs, then never stallTimeoutMs without a byte moving (sent and taken by the
    // peer, or received). A slow link goes through; a stalled one ends. 0: the adapter's default.
    long connectTimeoutMs = 0;
    long stallTimeoutMs = 0;
    // The longest reply body taken, wherever it goes (never more than the adapter's own cap): a
    // longer one fails the transfer as it arrives, or at once when its announced length is
    // longer. 0: the adapter's cap.
    std::size_t maxReplyBytes = 0;

    // Where the reply body goes. Memory: HttpReply::body. File: streamed to a temporary file next
    // to `replyFile` (an absolute path) while it arrives, renamed over it only when the transfer
    // succeeded with a 2xx status and a body as long as announced (an empty one too); on any failure
    // the temporary is removed and an older file of that name stays as it was. Nowhere: received
    // and counted, then dropped.
    enum class ReplyTo { Memory, File, Nowhere };
    ReplyTo replyTo = ReplyTo::Memory;
    std::string replyFile;
    // The reply file is flushed to disk before the rename. Off for a batch whose caller makes the
    // whole of it durable at its end.
    bool replyFileSync = true;
    // A reply file cut short (the connection dropped or stalled) goes on with a range request
    // from where it stopped, where the server answers ranges of the same file; otherwise it starts
    // again. An empty 2xx body is a whole (empty) file.
    // Room: before its body is written, a reply file whose file system cannot hold its announced
    // length (or `roomUnannounced` where none is announced) plus `roomKept` fails with noRoom.
    // Both 0: no check.
    std::uint64_t roomKept = 0;
    std::uint64_t roomUnannounced = 0;

    // Requests naming the same sequence run at most `sequenceWidth` at once, in the order sent:
    // the next starts the moment one ends, between frames. Empty: no sequence.
    std::string sequence;
    std::size_t sequenceWidth = 1;
};

struct HttpReply {
    bool ok = false;              // transport succeeded and status is 2xx
    int status = 0;               // HTTP status, 0 when no reply arrived
    int transportError = 0;       // adapter's error code, 0 on success
    std::string error;            // human-readable transport error, empty on success
    std::string body;             // reply body, bytes as received (ReplyTo::Memory)
    std::uint64_t bodyBytes = 0;  // bytes of the body received, wherever they went
    bool timedOut = false;        // ended by a time limit: no connection, or no progress
    // A reply file refused for want of room, with the bytes its file system had free and needed
    // (the body and the room kept).
    bool noRoom = false;
    std::uint64_t freeBytes = 0;
    std::uint64_t neededBytes = 0;
};

// Fraction of a transfer done, for progress bars; written by the adapter on the frame thread.
struct HttpProgress {
    double fraction = 0.0;
    std::uint64_t bytes = 0;  // body bytes moved: sent for uploads, received otherwise
    std::int64_t total = -1;  // their announced length; -1 while unknown
    bool done = false;
};

class Http {
public:
    virtual ~Http() = default;
    virtual AsyncResult<HttpReply> send(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) = 0;
};

}  // namespace tolmo
