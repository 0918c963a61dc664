#pragma once
// Requests to the platform in flight. A routine co_awaits one and gets the reply; dropping it (its
// routine or its screen is gone) abandons the transfer. Nothing ends one that the server never
// answers: its routine waits.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/api/platform_reply.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/http.h"
#include "core/runtime/async.h"

namespace tolmo {

class PlatformClient;

// Texts a call may hand on: the session token masked, in the description and the log line.
struct CallNotes {
    DiagnosticLog* log = nullptr;
    std::string label;     // method and address without the base, for the log
    std::string secret;    // the token, masked wherever the call writes a text
    bool envelope = true;  // a platform reply; otherwise only a failed transfer is worth a line
};

// An API request: its reply, classified.
class ApiCall {
public:
    bool ready() const { return pending_.ready(); }
    bool await_ready() const noexcept { return pending_.await_ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        pending_.await_suspend(h);
    }
    PlatformReply await_resume();

private:
    friend class PlatformClient;
    ApiCall(AsyncResult<HttpReply> pending, std::string payloadWord, CallNotes notes)
        : pending_(std::move(pending)), payloadWord_(std::move(payloadWord)), notes_(std::move(notes)) {}

    AsyncResult<HttpReply> pending_;
    std::string payloadWord_;
    CallNotes notes_;
};

struct MediaReply {
    bool ok = false;    // the transfer completed with a success status
    int status = 0;     // HTTP status, 0 when no reply arrived
    std::string bytes;  // empty unless ok; a medium sent to a file is not kept here
    std::uint64_t received = 0;  // bytes of the body received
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

// `text` with every occurrence of `secret` replaced by "***".
std::string maskSecret(std::string text, const std::string& secret);

}  // namespace tolmo
