// The HTTP fake behaves like the real port where tests lean on it: replies come on a later
// frame, held replies wait, and dropped results are counted.
#include "fakes/fake_http.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/runtime/routine.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

using test::FakeHttp;

// Checks the order in which the HTTP fake picks a reply (queued for the URL, then the handler,
// then a refusal) and when it arrives. Normal replies become ready on a tick, held ones when the
// test releases them, and a waiting routine then continues on the next tick.
HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

TEST(FakeHttp, CannedRepliesInOrderThenTheHandlerThenRefused) {
    test::Frames frames;
    FakeHttp http;
    http.replyOk("u://a", "first");
    http.reply("u://a", FakeHttp::status(500, "second"));
    http.setHandler([](const HttpRequest& r) { return FakeHttp::ok("handled " + r.method); });

    auto a1 = http.send(get("u://a"));
    EXPECT_FALSE(a1.ready());  // never inside send
    auto a2 = http.send(get("u://a"));
    // The two queued replies are used up, so this third request reaches the handler.
    auto a3 = http.send(get("u://a"));
    frames.tick();
    ASSERT_TRUE(a1.ready() && a2.ready() && a3.ready());
    EXPECT_EQ(a1.get().body, "first");
    EXPECT_FALSE(a2.get().ok);
    EXPECT_EQ(a2.get().status, 500);
    EXPECT_EQ(a3.get().body, "handled GET");

    FakeHttp bare;
    auto r = bare.send(get("u://nobody"));
    frames.tick();
    // With neither a queued reply nor a handler, the request ends in a transport error instead of
    // waiting forever.
    EXPECT_EQ(r.get().transportError, 7);
    EXPECT_EQ(http.requests().size(), 3u);
}

TEST(FakeHttp, HeldRepliesWaitAndDroppedResultsCount) {
    test::Frames frames;
    FakeHttp http;
    http.hold(true);
    http.setHandler([](const HttpRequest&) { return FakeHttp::ok("x"); });
    auto kept = http.send(get("u://1"));
    auto dropped = std::make_unique<AsyncResult<HttpReply>>(http.send(get("u://2")));
    frames.run(1.0);
    EXPECT_FALSE(kept.ready());
    EXPECT_EQ(http.held(), 2u);

    dropped.reset();
    EXPECT_EQ(http.abandonedCount(), 1);
    // The oldest held request is answered first, and kept can be read without another tick.
    EXPECT_TRUE(http.releaseNextWith(FakeHttp::status(404)));
    EXPECT_EQ(kept.get().status, 404);
    http.releaseAll();
    EXPECT_EQ(http.held(), 0u);
    // Releasing the request whose result was already dropped must not count it twice.
    EXPECT_EQ(http.abandonedCount(), 1);
}

// The URL is taken by value so that the routine owns it while suspended; http and out must outlive
// the routine.
Routine fetch(Http& http, std::string url, std::optional<HttpReply>* out) {
    auto pending = http.send(get(url));
    HttpReply reply = co_await pending;
    *out = std::move(reply);
}

TEST(FakeHttp, AwaitingRoutineResumesOnRelease) {
    test::Frames frames;
    FakeHttp http;
    http.hold(true);
    std::optional<HttpReply> got;
    RoutineScope scope;
    scope.start(fetch(http, "u://x", &got));
    frames.tick();
    EXPECT_FALSE(got);
    http.releaseNextWith(FakeHttp::ok("done"));
    frames.tick();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "done");
}

}  // namespace
}  // namespace tolmo
