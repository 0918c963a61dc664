#pragma once
// The HTTP port on libcurl's multi interface, driven by a transfer thread of its own that sleeps
// in curl_multi_poll and is woken when a request arrives. Bodies move between frames, never on the
// frame thread; each frame hands the finished replies and the progress to the routines waiting.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>

#include "core/platform/http.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

struct CurlTally;

// Time limits are by progress only, never on a whole transfer: a request's own limits, or these
// where it leaves them 0.
struct CurlHttpOptions {
    long connectTimeoutMs = 10000;                       // the connection made within this
    long stallTimeoutMs = 30000;                         // then never this long without a byte moving
    std::size_t maxReplyBytes = std::size_t{512} << 20;  // in memory or in a reply file
    int maxRedirects = 5;                                // http and https only
    // Connections of each lane (User, Sync, Poll; at least 1 each), open at once; the rest of a
    // lane wait their turn, outside their time limits. All lanes together hold at most the sum.
    std::array<long, kHttpLanes> laneConnections{4, 3, 1};
    // Times a reply file cut short goes on with a range request, each after a try that moved bytes.
    int maxResumes = 5;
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

    struct Shared;

private:
    // A request seen from the frame thread, until its reply is handed over.
    struct Waiting {
        AsyncPromise<HttpReply> promise;
        std::shared_ptr<HttpProgress> progress;
        std::shared_ptr<CurlTally> tally;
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
