/*
 * Answers requests from canned replies, a handler or a refusal, without a network. send records
 * the request and picks its reply at once, then parks it behind its sequence or passes it to
 * dispatch, which queues it while held or posts it to the scheduler. deliver applies the size cap
 * and file rules, sets the promise and starts the next request of the sequence. The queue, the
 * lines and the settings live in a shared Outbox, which posted jobs reference only weakly.
 */
#include "fakes/fake_http.h"

#include <algorithm>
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

void FakeHttp::reply(const std::string& url, HttpReply reply) {
    canned_[url].push_back(std::move(reply));
}

void FakeHttp::replyOk(const std::string& url, std::string body) {
    reply(url, ok(std::move(body)));
}

HttpReply FakeHttp::answer(const HttpRequest& request) {
    auto it = canned_.find(request.url);
    // An emptied queue stays in the map, so it counts as no canned reply and falls through to the
    // handler.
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
    // The reply is chosen now, even for a request that must wait, so canned replies are used up in
    // the order of sending, not of delivery.
    Pending p{std::move(promise), std::move(progress),     answer(requests_.back()),
              request.replyTo,    request.replyFile,       request.sequence,
              request.roomKept,   request.roomUnannounced, request.maxReplyBytes};
    if (!p.sequence.empty()) {
        Line& line = outbox_->lines[p.sequence];
        // The latest request sets the width for the whole line, and at least 1, since a width of 0
        // would leave every request waiting. With width 2, two requests run and a third waits; it
        // is not in the held queue, so held() leaves it out.
        line.width = std::max<std::size_t>(1, request.sequenceWidth);
        if (line.running >= line.width) {
            line.waiting.push_back(std::move(p));
            return std::move(result);
        }
        ++line.running;
    }
    dispatch(outbox_, std::move(p));
    return std::move(result);
}

void FakeHttp::dispatch(const std::shared_ptr<Outbox>& box, Pending p) {
    // Checked only here: replies already posted still arrive after hold(true), and hold(false)
    // leaves queued ones for releaseNext.
    if (box->hold) {
        box->queue.push_back(std::move(p));
        return;
    }
    // Arrives at the next tick, unless the fake is gone by then.
    std::weak_ptr<Outbox> weak = box;
    auto shared = std::make_shared<Pending>(std::move(p));
    Scheduler::current().post([weak, shared] {
        if (auto b = weak.lock()) deliver(b, std::move(*shared));
    });
}

// A body for a file or for nowhere: checked as the adapter checks it, then written or dropped.
void FakeHttp::keepOutOfMemory(const Outbox& box, Pending& p) {
    HttpReply& r = p.reply;
    // Measured before the body is taken out, so the caller learns the size even though the body
    // comes back empty.
    r.bodyBytes = r.body.size();
    const std::string body = std::exchange(r.body, {});
    if (!r.ok) return;
    const auto fail = [&r](int code, const char* why) {
        r.ok = false;
        r.transportError = code;
        r.error = why;
    };
    if (p.replyTo != HttpRequest::ReplyTo::File) return;
    // Either room value turns the check on, but only roomKept is added to the need. A body of 100
    // with roomKept 50 needs 150: 149 free bytes fail, 150 pass.
    if ((p.roomKept != 0 || p.roomUnannounced != 0) && box.freeBytes && *box.freeBytes < body.size() + p.roomKept) {
        fail(23, "no room for the reply file");
        r.noRoom = true;
        r.freeBytes = *box.freeBytes;
        r.neededBytes = body.size() + p.roomKept;
        return;
    }
    const std::string root = box.files ? box.files->root() : std::string();
    // The slash in the prefix keeps out siblings: under root "/r", "/r/a" is written as "/a",
    // while "/rx/a" is refused.
    if (!box.files || p.replyFile.rfind(root + "/", 0) != 0) return fail(23, "cannot write the reply file");
    if (!box.files->writeAll(p.replyFile.substr(root.size()), body).ok()) fail(23, "cannot write the reply file");
}

// A body over the request's cap, announced as it is: refused before a byte of it is taken.
void FakeHttp::capBody(Pending& p) {
    HttpReply& r = p.reply;
    // A cap of 0 means no limit, and a body of exactly the cap passes: with 10, ten bytes pass and
    // eleven fail.
    if (p.maxReplyBytes == 0 || r.body.size() <= p.maxReplyBytes) return;
    r.ok = false;
    r.transportError = 23;
    r.error = "reply body larger than " + std::to_string(p.maxReplyBytes) + " bytes";
    r.body.clear();
}

void FakeHttp::deliver(const std::shared_ptr<Outbox>& box, Pending p) {
    // An abandoned request writes no file and reports no progress, but still gives up its place in
    // the sequence below.
    if (p.promise.abandoned()) {
        ++box->abandoned;
    } else {
        // Must come before the file step: a capped reply is no longer ok, so keepOutOfMemory
        // writes nothing for it.
        capBody(p);
        if (p.replyTo == HttpRequest::ReplyTo::Memory) {
            p.reply.bodyBytes = p.reply.body.size();
        } else {
            keepOutOfMemory(*box, p);
        }
        // Filled in before the promise is set, so whoever receives the reply already sees the
        // progress as done.
        if (p.progress) {
            if (p.reply.ok) p.progress->fraction = 1.0;
            p.progress->bytes = p.reply.bodyBytes;
            p.progress->total = static_cast<std::int64_t>(p.reply.bodyBytes);
            p.progress->done = true;
        }
        p.promise.set(std::move(p.reply));
    }
    if (p.sequence.empty()) return;
    // Looked up only after the promise is set, so a request sent from there is already counted in
    // the line.
    auto line = box->lines.find(p.sequence);
    if (line == box->lines.end()) return;
    Line& l = line->second;
    if (l.running > 0) --l.running;
    if (l.waiting.empty()) {
        if (l.running == 0) box->lines.erase(line);
        return;
    }
    Pending next = std::move(l.waiting.front());
    l.waiting.pop_front();
    ++l.running;
    // Goes through dispatch again, so while held the next request joins the queue rather than
    // being delivered.
    dispatch(box, std::move(next));
}

void FakeHttp::hold(bool on) {
    outbox_->hold = on;
}

std::size_t FakeHttp::held() const {
    return outbox_->queue.size();
}

bool FakeHttp::releaseNext() {
    if (outbox_->queue.empty()) return false;
    Pending p = std::move(outbox_->queue.front());
    outbox_->queue.pop_front();
    deliver(outbox_, std::move(p));
    return true;
}

bool FakeHttp::releaseNextWith(HttpReply reply) {
    if (outbox_->queue.empty()) return false;
    // Only the reply is swapped: the cap, file and sequence rules still apply, and the canned
    // reply taken at send is not put back.
    outbox_->queue.front().reply = std::move(reply);
    return releaseNext();
}

void FakeHttp::releaseAll() {
    // A delivery can queue the next request of its sequence, so this runs until the queue is empty
    // rather than for a fixed count.
    while (releaseNext()) {
    }
}

int FakeHttp::abandonedCount() const {
    // Adds those already counted at delivery to those still queued or waiting; a posted one is
    // counted once its tick comes.
    int n = outbox_->abandoned;
    for (const auto& p : outbox_->queue)
        if (p.promise.abandoned()) ++n;
    for (const auto& [sequence, line] : outbox_->lines)
        for (const auto& p : line.waiting)
            if (p.promise.abandoned()) ++n;
    return n;
}

}  // namespace tolmo::test
