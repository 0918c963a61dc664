#include "fakes/fake_http.h"

#include <utility>

#include "core/runtime/scheduler.h"

namespace tolmo::test {

FakeHttp::~FakeHttp() = default;

HttpReply FakeHttp::ok(std::string body) {
    HttpReply r;
    r.ok = true;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

HttpReply FakeHttp::status(int code, std::string body) {
    HttpReply r;
    r.ok = code >= 200 && code < 300;
    r.status = code;
    r.body = std::move(body);
    return r;
}

HttpReply FakeHttp::refused() {
    HttpReply r;
    r.transportError = 7;
    r.error = "Couldn't connect to server";
    return r;
}

void FakeHttp::reply(const std::string& url, HttpReply reply) { canned_[url].push_back(std::move(reply)); }

void FakeHttp::replyOk(const std::string& url, std::string body) { reply(url, ok(std::move(body))); }

HttpReply FakeHttp::answer(const HttpRequest& request) {
    auto it = canned_.find(request.url);
    if (it != canned_.end() && !it->second.empty()) {
        HttpReply r = std::move(it->second.front());
        it->second.pop_front();
        return r;
    }
    if (handler_) return handler_(request);
    return refused();
}

AsyncResult<HttpReply> FakeHttp::send(HttpRequest request, std::shared_ptr<HttpProgress> progress) {
    requests_.push_back(request);
    auto [promise, result] = makeAsync<HttpReply>();
    Pending p{std::move(promise), std::move(progress), answer(requests_.back())};
    if (hold_) {
        outbox_->queue.push_back(std::move(p));
    } else {
        // Arrives at the next tick, unless the fake is gone by then.
        std::weak_ptr<Outbox> box = outbox_;
        auto shared = std::make_shared<Pending>(std::move(p));
        Scheduler::current().post([box, shared] {
            if (auto b = box.lock()) deliver(*b, std::move(*shared));
        });
    }
    return std::move(result);
}

void FakeHttp::deliver(Outbox& box, Pending p) {
    if (p.promise.abandoned()) {
        ++box.abandoned;
        return;
    }
    if (p.progress) {
        if (p.reply.ok) p.progress->fraction = 1.0;
        p.progress->done = true;
    }
    p.promise.set(std::move(p.reply));
}

std::size_t FakeHttp::held() const { return outbox_->queue.size(); }

bool FakeHttp::releaseNext() {
    if (outbox_->queue.empty()) return false;
    Pending p = std::move(outbox_->queue.front());
    outbox_->queue.pop_front();
    deliver(*outbox_, std::move(p));
    return true;
}

bool FakeHttp::releaseNextWith(HttpReply reply) {
    if (outbox_->queue.empty()) return false;
    outbox_->queue.front().reply = std::move(reply);
    return releaseNext();
}

void FakeHttp::releaseAll() {
    while (releaseNext()) {
    }
}

int FakeHttp::abandonedCount() const {
    int n = outbox_->abandoned;
    for (const auto& p : outbox_->queue)
        if (p.promise.abandoned()) ++n;
    return n;
}

}  // namespace tolmo::test
