#pragma once
// HTTP without a network. Replies come from canned queues per URL, else from a handler, else a
// "connection refused" reply. They arrive at the next tick, like real ones, or wait while held.
// A reply meant for a file is written, whole or not at all, into the files given to
// writeRepliesTo (its path under their root), as the real adapter renames a finished download.
// Requests of one sequence are answered at most its width at a time: the rest wait, unsent.
// A reply file with room asked for fails with noRoom when the free bytes set are too few. A body
// longer than its request's maxReplyBytes fails as the adapter refuses it (code 23, no body).
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/files.h"
#include "core/platform/http.h"

namespace tolmo::test {

class FakeHttp : public Http {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    FakeHttp() = default;
    ~FakeHttp() override;
    FakeHttp(const FakeHttp&) = delete;
    FakeHttp& operator=(const FakeHttp&) = delete;

    AsyncResult<HttpReply> send(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) override;

    // Queues a reply for the next request to exactly this URL (first in, first out).
    void reply(const std::string& url, HttpReply reply);
    // A 200 reply with this body.
    void replyOk(const std::string& url, std::string body);
    // Answers every request that finds no queued reply.
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Where replies to a file go; without it, such requests fail as an unwritable file would.
    void writeRepliesTo(Files* files) { outbox_->files = files; }
    // Free bytes under the reply files, for requests that ask for room; unset: no check.
    void setFreeBytes(std::optional<std::uint64_t> free) { outbox_->freeBytes = free; }

    // While held, replies wait until release(); releasing delivers on the calling (frame) thread.
    void hold(bool on);
    std::size_t held() const;
    // Delivers the oldest held reply (false when none); replies whose result was dropped count as
    // abandoned instead.
    bool releaseNext();
    // The same, with this reply in place of the one chosen at send time.
    bool releaseNextWith(HttpReply reply);
    void releaseAll();

    // Every request sent, in order.
    const std::vector<HttpRequest>& requests() const { return requests_; }
    // Requests whose result was dropped before their reply arrived (held ones included).
    int abandonedCount() const;

    static HttpReply ok(std::string body);
    static HttpReply status(int code, std::string body = {});
    static HttpReply refused();

private:
    struct Pending {
        AsyncPromise<HttpReply> promise;
        std::shared_ptr<HttpProgress> progress;
        HttpReply reply;
        HttpRequest::ReplyTo replyTo = HttpRequest::ReplyTo::Memory;
        std::string replyFile;
        std::string sequence;
        std::uint64_t roomKept = 0;
        std::uint64_t roomUnannounced = 0;
        std::size_t maxReplyBytes = 0;
    };
    struct Line {
        std::size_t running = 0;
        std::size_t width = 1;
        std::deque<Pending> waiting;
    };
    struct Outbox {
        std::deque<Pending> queue;
        int abandoned = 0;
        Files* files = nullptr;
        bool hold = false;
        std::optional<std::uint64_t> freeBytes;
        // Per sequence, the requests on their way and those waiting behind them.
        std::map<std::string, Line> lines;
    };
    static void keepOutOfMemory(const Outbox& box, Pending& p);
    static void capBody(Pending& p);
    // Held, or on its way to the next tick.
    static void dispatch(const std::shared_ptr<Outbox>& box, Pending p);
    static void deliver(const std::shared_ptr<Outbox>& box, Pending p);
    HttpReply answer(const HttpRequest& request);

    std::map<std::string, std::deque<HttpReply>> canned_;
    Handler handler_;
    std::vector<HttpRequest> requests_;
    std::shared_ptr<Outbox> outbox_ = std::make_shared<Outbox>();
};

}  // namespace tolmo::test
