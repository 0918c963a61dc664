#pragma once
// The HTTP port on libcurl's multi interface, driven by a transfer thread of its own that sleeps
// in curl_multi_poll and is woken when a request arrives. Bodies move between frames, never on the
// frame thread; each frame hands the finished replies and the progress to the routines waiting.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>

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
    std::size_t maxReplyBytes = std::size_t{512} << 20;  // in memory or in a reply file
    int maxRedirects = 5;  // http and https only
    // Connections open at once, over all transfers; the rest wait their turn. 0: no bound.
    long maxConnections = 8;
};

class CurlHttp : public Http {
public:
    explicit CurlHttp(Scheduler& scheduler, CurlHttpOptions options = {});
    // Stops the transfer thread; transfers still running are dropped, their temporaries removed.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // GET, POST and PUT. A request that cannot start (unreadable body file, a header holding a line
    // break, another method, a reply file without a directory) gets a failed reply at once.
    AsyncResult<HttpReply> send(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) override;

    // Requests whose reply has not been handed over yet (for tests and leak checks).
    std::size_t activeTransfers() const { return waiting_.size(); }

    struct Transfer;
    struct Shared;
    struct Tally;

private:
    // A request seen from the frame thread, until its reply is handed over.
    struct Waiting {
        AsyncPromise<HttpReply> promise;
        std::shared_ptr<HttpProgress> progress;
        std::shared_ptr<Tally> tally;
    };
    void onFrame();

    Scheduler& scheduler_;
    CurlHttpOptions options_;
    std::shared_ptr<Shared> shared_;
    std::map<std::uint64_t, Waiting> waiting_;
    std::uint64_t nextId_ = 1;
    int hook_ = 0;
    std::thread worker_;
};

}  // namespace tolmo
