#include "adapters/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "adapters/curl_transfer.h"

namespace tolmo {

namespace {

// The transfer thread wakes at least this often, so that the stall limit is measured closely.
constexpr int kPollMs = 250;

void globalInit() {
    // The flag makes curl's process-wide setup run once, however many adapters are built and from
    // whichever threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A reply for a transfer that did not run or could not be started, with one of curl's result
// codes, so callers handle it like a failure on the wire.
HttpReply failedReply(int code, std::string error) {
    HttpReply reply;
    reply.transportError = code;
    reply.error = std::move(error);
    return reply;
}

std::size_t laneOf(const HttpRequest& r) {
    const auto lane = static_cast<std::size_t>(r.lane);
    return lane < kHttpLanes ? lane : 0;
}

std::size_t widthOf(const HttpRequest& r) {
    return std::max<std::size_t>(1, r.sequenceWidth);
}

}  // namespace

// The transfer thread's side, and the doors between the threads.
struct CurlHttp::Shared {
    CURLM* multi = nullptr;
    CurlSockets sockets;

    std::mutex mutex;  // guards the three lists and `stopping`
    std::vector<std::unique_ptr<CurlTransfer>> added;
    std::vector<std::uint64_t> cancelled;
    std::vector<std::pair<std::uint64_t, HttpReply>> done;
    bool stopping = false;

    // Transfer thread only. A transfer waits in its lane's ready queue for one of the lane's
    // connections and only then enters the multi handle, so that its time limits never count the
    // wait. One of a sequence already running as wide as it may waits in its line.
    struct Lane {
        long connections = 1;
        long busy = 0;
        std::deque<std::uint64_t> ready;
    };
    struct Line {
        std::deque<std::uint64_t> waiting;
        std::size_t admitted = 0;  // in a ready queue or running
    };
    struct Entry {
        std::unique_ptr<CurlTransfer> transfer;
        bool admitted = false;  // counted in its line
    };
    std::array<Lane, kHttpLanes> lanes;
    std::unordered_map<std::string, Line> lines;
    std::unordered_map<std::uint64_t, Entry> owned;
    std::unordered_map<CURL*, std::uint64_t> active;

    // curl_multi_wakeup may be called from another thread, unlike other calls on the multi handle.
    // It ends a poll early, so new work does not wait out the poll's second.
    void wake() { curl_multi_wakeup(multi); }

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<CurlTransfer>> add;
            std::vector<std::uint64_t> cancel;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                add.swap(added);
                cancel.swap(cancelled);
            }
            for (auto& t : add) enqueue(std::move(t));
            for (std::uint64_t id : cancel) end(id);
            admit();
            int still = 0;
            curl_multi_perform(multi, &still);
            // What took a freed connection, or goes on after a cut, starts at once: perform again
            // before sleeping.
            if (collect()) {
                admit();
                continue;
            }
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        for (auto& [easy, id] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        owned.clear();
    }

    void enqueue(std::unique_ptr<CurlTransfer> t) {
        const std::uint64_t id = t->id;
        const HttpRequest& r = t->request();
        Entry& e = owned[id];
        e.transfer = std::move(t);
        if (!r.sequence.empty()) {
            Line& line = lines[r.sequence];
            if (!line.waiting.empty() || line.admitted >= widthOf(r)) {
                line.waiting.push_back(id);
                return;
            }
            ++line.admitted;
            e.admitted = true;
        }
        lanes[laneOf(r)].ready.push_back(id);
    }

    // Starts waiting transfers while their lanes have connections free.
    void admit() {
        for (Lane& lane : lanes) {
            while (!lane.ready.empty() && lane.busy < lane.connections) {
                const std::uint64_t id = lane.ready.front();
                lane.ready.pop_front();
                CurlTransfer& t = *owned.at(id).transfer;
                if (!t.open()) {
                    report(id, failedReply(CURLE_WRITE_ERROR, "cannot write the reply file"));
                    continue;
                }
                if (curl_multi_add_handle(multi, t.easy()) != CURLM_OK) {
                    report(id, failedReply(CURLE_FAILED_INIT, "cannot start a transfer"));
                    continue;
                }
                active.emplace(t.easy(), id);
                ++lane.busy;
            }
        }
    }

    // Attempts curl has ended: a reply file cut short goes on, on the same connection slot; the
    // others' replies go to the frame thread. True when one ended.
    bool collect() {
        std::vector<std::pair<CURL*, int>> finished;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, static_cast<int>(msg->data.result));
        for (auto [easy, code] : finished) {
            auto at = active.find(easy);
            if (at == active.end()) continue;
            const std::uint64_t id = at->second;
            CurlTransfer& t = *owned.at(id).transfer;
            curl_multi_remove_handle(multi, easy);
            if (t.resumes(code)) {
                if (curl_multi_add_handle(multi, easy) == CURLM_OK) continue;
                code = CURLE_FAILED_INIT;
            }
            report(id, t.finish(code));
        }
        return !finished.empty();
    }

    // Hands the reply over and forgets the transfer.
    void report(std::uint64_t id, HttpReply reply) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done.emplace_back(id, std::move(reply));
        }
        end(id);
    }

    // Forgets a transfer wherever it is (nobody waits for it any more, or it is done); the next of
    // its sequence joins the back of its lane's ready queue.
    void end(std::uint64_t id) {
        auto it = owned.find(id);
        if (it == owned.end()) return;
        Entry& e = it->second;
        CurlTransfer& t = *e.transfer;
        Lane& lane = lanes[laneOf(t.request())];
        if (active.erase(t.easy()) != 0) {
            curl_multi_remove_handle(multi, t.easy());
            --lane.busy;
        }
        if (auto r = std::find(lane.ready.begin(), lane.ready.end(), id); r != lane.ready.end()) lane.ready.erase(r);
        if (auto at = lines.find(t.request().sequence); at != lines.end()) {
            Line& line = at->second;
            if (e.admitted) {
                --line.admitted;
            } else if (auto q = std::find(line.waiting.begin(), line.waiting.end(), id); q != line.waiting.end()) {
                line.waiting.erase(q);
            }
            promote(line);
            if (line.waiting.empty() && line.admitted == 0) lines.erase(at);
        }
        owned.erase(it);
    }

    void promote(Line& line) {
        while (!line.waiting.empty()) {
            const std::uint64_t next = line.waiting.front();
            Entry& n = owned.at(next);
            if (line.admitted >= widthOf(n.transfer->request())) return;
            line.waiting.pop_front();
            ++line.admitted;
            n.admitted = true;
            lanes[laneOf(n.transfer->request())].ready.push_back(next);
        }
    }
};

CurlHttp::CurlHttp(Scheduler& scheduler, CurlHttpOptions options)
    : scheduler_(scheduler), options_(options), shared_(std::make_shared<Shared>()) {
    globalInit();
    shared_->multi = curl_multi_init();
    // Transfers beyond their lane's share wait in the adapter's queues, outside their time limits.
    // Curl bounds the connections to the sum, closing an idle cached one when a new one is needed.
    // No multiplexing: each transfer has a connection of its own, so a stalled one holds no other.
    long total = 0;
    for (std::size_t i = 0; i < kHttpLanes; ++i) {
        shared_->lanes[i].connections = std::max(1L, options_.laneConnections[i]);
        total += shared_->lanes[i].connections;
    }
    curl_multi_setopt(shared_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, total);
    curl_multi_setopt(shared_->multi, CURLMOPT_PIPELINING, CURLPIPE_NOTHING);
    hook_ = scheduler_.addFrameHook([this] { onFrame(); });
    worker_ = std::thread([shared = shared_] { shared->run(); });
}

CurlHttp::~CurlHttp() {
    // The hook goes first, so no frame calls into an adapter being taken down. Then the worker is
    // told to stop, woken from its poll and joined; only after that may this thread touch the
    // multi handle.
    scheduler_.removeFrameHook(hook_);
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake();
    worker_.join();
    // Transfers the worker never picked up are still here and are destroyed with their handles and
    // files.
    shared_->added.clear();
    if (shared_->multi) curl_multi_cleanup(shared_->multi);
}

AsyncResult<HttpReply> CurlHttp::send(HttpRequest request, std::shared_ptr<HttpProgress> progress) {
    CurlLimits limits;
    limits.connectTimeoutMs = request.connectTimeoutMs > 0 ? request.connectTimeoutMs : options_.connectTimeoutMs;
    limits.stallTimeoutMs = request.stallTimeoutMs > 0 ? request.stallTimeoutMs : options_.stallTimeoutMs;
    // A request's own cap, within the adapter's.
    limits.maxReplyBytes =
        request.maxReplyBytes > 0 ? std::min(request.maxReplyBytes, options_.maxReplyBytes) : options_.maxReplyBytes;
    limits.maxRedirects = options_.maxRedirects;
    limits.maxResumes = options_.maxResumes;
    HttpReply refusal;
    std::unique_ptr<CurlTransfer> t = CurlTransfer::make(std::move(request), limits, shared_->sockets, refusal);
    if (!t) return readyAsync(std::move(refusal));

    t->id = nextId_++;
    auto [promise, result] = makeAsync<HttpReply>();
    waiting_.emplace(t->id, Waiting{std::move(promise), std::move(progress), t->tally});
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->added.push_back(std::move(t));
    }
    shared_->wake();
    return std::move(result);
}

namespace {

void copyProgress(HttpProgress& p, const CurlTally& tally) {
    p.fraction = std::max(p.fraction, tally.fraction.load(std::memory_order_relaxed));
    p.bytes = tally.bytes.load(std::memory_order_relaxed);
    p.total = tally.total.load(std::memory_order_relaxed);
}

}  // namespace

void CurlHttp::onFrame() {
    std::vector<std::uint64_t> gone;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        Waiting& w = it->second;
        if (w.promise.abandoned()) {
            w.tally->cancelled = true;
            gone.push_back(it->first);
            it = waiting_.erase(it);
            continue;
        }
        if (w.progress) copyProgress(*w.progress, *w.tally);
        ++it;
    }
    std::vector<std::pair<std::uint64_t, HttpReply>> finished;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        finished.swap(shared_->done);
        shared_->cancelled.insert(shared_->cancelled.end(), gone.begin(), gone.end());
    }
    if (!gone.empty()) shared_->wake();

    for (auto& [id, reply] : finished) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        Waiting w = std::move(it->second);
        waiting_.erase(it);
        if (w.progress) {
            copyProgress(*w.progress, *w.tally);
            if (reply.ok) w.progress->fraction = 1.0;
            w.progress->done = true;
        }
        w.promise.set(std::move(reply));
    }
}

}  // namespace tolmo
