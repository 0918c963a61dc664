// The Http made on first use: nothing is made until a request goes out; held requests wait unsent
// and go out in the order sent once released, except one whose result was dropped meanwhile;
// their replies reach their results; a result dropped after the release cancels its transfer.
#include "adapters/deferred_http.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_http.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

using test::FakeHttp;

HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

struct Rig {
    test::Frames frames;
    int made = 0;
    bool holdReplies = false;
    FakeHttp* transport = nullptr;
    DeferredHttp http{frames.scheduler, [this] {
                          ++made;
                          auto h = std::make_unique<FakeHttp>();
                          h->setHandler([](const HttpRequest& r) { return FakeHttp::ok("reply to " + r.url); });
                          h->hold(holdReplies);
                          transport = h.get();
                          return h;
                      }};

    std::vector<std::string> sent() const {
        std::vector<std::string> urls;
        if (transport)
            for (const HttpRequest& r : transport->requests()) urls.push_back(r.url);
        return urls;
    }
};

TEST(DeferredHttp, NothingIsMadeUntilARequestGoesOut) {
    Rig rig;
    rig.http.hold();
    rig.http.release();  // nothing waited
    rig.frames.run(0.5);
    EXPECT_EQ(rig.made, 0);

    auto reply = rig.http.send(get("u://a"));  // not held: straight out
    EXPECT_EQ(rig.made, 1);
    rig.frames.step();
    ASSERT_TRUE(reply.ready());
    EXPECT_EQ(reply.get().body, "reply to u://a");
    auto again = rig.http.send(get("u://b"));
    EXPECT_EQ(rig.made, 1);
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{"u://a", "u://b"}));
}

TEST(DeferredHttp, HeldRequestsGoOutInOrderOnReleaseButNotOnesDroppedMeanwhile) {
    Rig rig;
    rig.http.hold();
    auto first = rig.http.send(get("u://1"));
    auto dropped = std::make_unique<AsyncResult<HttpReply>>(rig.http.send(get("u://2")));
    auto third = rig.http.send(get("u://3"));
    rig.frames.run(0.5);
    EXPECT_EQ(rig.made, 0) << "made while held";
    EXPECT_FALSE(first.ready());

    dropped.reset();
    rig.http.release();
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{"u://1", "u://3"}));
    rig.frames.run(0.1);
    ASSERT_TRUE(first.ready() && third.ready());
    EXPECT_EQ(first.get().body, "reply to u://1");
    EXPECT_EQ(third.get().body, "reply to u://3");
    // Released, it sends at once again.
    auto later = rig.http.send(get("u://4"));
    EXPECT_EQ(rig.sent().back(), "u://4");
}

TEST(DeferredHttp, AResultDroppedAfterTheReleaseCancelsItsTransfer) {
    Rig rig;
    rig.holdReplies = true;
    rig.http.hold();
    auto kept = rig.http.send(get("u://kept"));
    auto dropped = std::make_unique<AsyncResult<HttpReply>>(rig.http.send(get("u://dropped")));
    rig.http.release();
    rig.frames.step();
    dropped.reset();
    rig.frames.step();
    rig.transport->releaseAll();
    rig.frames.run(0.1);
    EXPECT_EQ(rig.transport->abandonedCount(), 1);
    ASSERT_TRUE(kept.ready());
    EXPECT_EQ(kept.get().body, "reply to u://kept");
}

}  // namespace
}  // namespace tolmo
