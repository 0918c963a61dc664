#pragma once
// Requests to the platform in flight. A routine co_awaits one and gets the reply; dropping it (its
// routine or its screen is gone) abandons the transfer. Nothing ends one that the server never
// answers: its routine waits.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/api/platform_reply.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/http.h"
#include "core/platform/worker.h"
#include "core/runtime/async.h"
#include "core/runtime/routine.h"

namespace tolmo {

class PlatformClient;

// The lane a call takes and its time limits by progress (HttpRequest): 0 is the adapter's
// default, which every API request has at least; no call has a limit on its whole transfer.
// `maxReplyBytes` caps its reply (reply_caps.h); 0: kListReplyBytes for a GET, kSmallReplyBytes
// for any other.
struct CallLimits {
    HttpLane lane = HttpLane::User;
    long connectTimeoutMs = 0;
    long stallTimeoutMs = 0;
    std::size_t maxReplyBytes = 0;
};

// How a medium goes to its file (HttpRequest): flushed before it replaces the old one, its
// sequence and how many of it run at once, the room its file system must keep.
struct MediaFileOptions {
    bool durable = true;
    std::string sequence;
    std::size_t sequenceWidth = 1;
    std::uint64_t roomKept = 0;
    std::uint64_t roomUnannounced = 0;
};

// Texts a call may hand on: the session token masked, in the description and the log line.
struct CallNotes {
    DiagnosticLog* log = nullptr;
    std::string label;     // method and address without the base, for the log
    std::string secret;    // the token, masked wherever the call writes a text
    bool envelope = true;  // a platform reply; otherwise only a failed transfer is worth a line
};

// An API request: its reply, classified. A reply of kParseAwayBytes or more is parsed by the
// worker, off the frame thread, and the call is ready once that is done; a shorter one, or any
// without a worker, in the frame it arrives.
class ApiCall {
public:
    bool ready() const { return settling_.done(); }
    bool await_ready() const noexcept { return settling_.done(); }
    void await_suspend(std::coroutine_handle<> h) { settling_.await_suspend(h); }
    PlatformReply await_resume() { return std::move(*reply_); }

private:
    friend class PlatformClient;
    ApiCall(AsyncResult<HttpReply> pending, std::string payloadWord, CallNotes notes, Worker* worker);

    std::shared_ptr<PlatformReply> reply_ = std::make_shared<PlatformReply>();
    // Awaits the transfer, then the parse; dropping it drops both.
    Routine settling_;
};

struct MediaReply {
    bool ok = false;             // the transfer completed with a success status
    int status = 0;              // HTTP status, 0 when no reply arrived
    std::string bytes;           // empty unless ok; a medium sent to a file is not kept here
    std::uint64_t received = 0;  // bytes of the body received
    bool timedOut = false;       // no connection, or no progress for the limit
    std::string error;           // the transport's words when the transfer failed
    // A file refused for want of room, with its file system's free and needed bytes.
    bool noRoom = false;
    std::uint64_t freeBytes = 0;
    std::uint64_t neededBytes = 0;
};

// A media download: bytes, or a failure.
class MediaCall {
public:
    bool ready() const { return pending_.ready(); }
    bool await_ready() const noexcept { return pending_.await_ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        pending_.await_suspend(h);
    }
    MediaReply await_resume();

private:
    friend class PlatformClient;
    MediaCall(AsyncResult<HttpReply> pending, CallNotes notes)
        : pending_(std::move(pending)), notes_(std::move(notes)) {}

    AsyncResult<HttpReply> pending_;
    CallNotes notes_;
};

// What became of a media transfer that is not ok, for a diagnostic line: "timed out", "no reply:
// <the transport's words>", "HTTP status 404", "cut short after HTTP status 200: <words>".
std::string failureText(const MediaReply& reply);

// `text` with every occurrence of `secret` replaced by "***".
std::string maskSecret(std::string text, const std::string& secret);

// A reply as a diagnostic line quotes it: at most kQuotedReplyBytes of its start, cut between
// characters and followed by "… (N bytes)" when cut; `secret` masked, also where it begins inside
// the quote and ends beyond it.
std::string quoteReply(std::string_view text, const std::string& secret);

}  // namespace tolmo
