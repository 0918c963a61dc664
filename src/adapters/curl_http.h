#pragma once
// The HTTP port on libcurl's multi interface, polled once per frame from a frame hook: transfers
// advance without ever blocking a frame, and every callback runs on the frame thread.
#include <cstddef>
#include <map>
#include <memory>

#include "core/platform/http.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

// Requests with a time-out of their own end when it runs out. Those with HttpRequest::kNoTimeLimit
// wait for the server as long as it takes (only the connection has a time limit). The others
// (media downloads may be large) end when nothing has moved for `stallTimeoutSeconds`, or after
// `defaultTimeoutMs` if set.
struct CurlHttpOptions {
    long defaultTimeoutMs = 0;      // whole-transfer limit for requests with timeoutMs 0; 0: none
    long stallTimeoutSeconds = 30;  // for requests with timeoutMs 0
    long connectTimeoutMs = 10000;  // never more than the request's own time-out
    std::size_t maxReplyBytes = std::size_t{512} << 20;
    int maxRedirects = 5;  // http and https only
    // Connections open at once, over all transfers; the rest wait their turn. 0: no bound.
    long maxConnections = 8;
};

class CurlHttp : public Http {
public:
    explicit CurlHttp(Scheduler& scheduler, CurlHttpOptions options = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // GET, POST and PUT. A request that cannot start (unreadable body file, a header holding a line
    // break, another method) gets a failed reply at once.
    AsyncResult<HttpReply> send(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) override;

    // Transfers still running (for tests and leak checks).
    std::size_t activeTransfers() const { return transfers_.size(); }

private:
    struct Transfer;
    void poll();
    void finish(Transfer& t, int code);
    void drop(void* easy);

    Scheduler& scheduler_;
    CurlHttpOptions options_;
    void* multi_ = nullptr;
    int hook_ = 0;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace tolmo
