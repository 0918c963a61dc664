#pragma once
// HTTP without a network. Replies come from canned queues per URL, else from a handler, else a
// "connection refused" reply. They arrive at the next tick, like real ones, or wait while held.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

    // While held, replies wait until release(); releasing delivers on the calling (frame) thread.
    void hold(bool on) { hold_ = on; }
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
    };
    struct Outbox {
        std::deque<Pending> queue;
        int abandoned = 0;
    };
    static void deliver(Outbox& box, Pending p);
    HttpReply answer(const HttpRequest& request);

    std::map<std::string, std::deque<HttpReply>> canned_;
    Handler handler_;
    bool hold_ = false;
    std::vector<HttpRequest> requests_;
    std::shared_ptr<Outbox> outbox_ = std::make_shared<Outbox>();
};

}  // namespace tolmo::test
