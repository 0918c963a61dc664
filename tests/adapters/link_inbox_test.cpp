/*
 * Checks the path of a link from deliver(), callable from other threads, to the one subscriber,
 * which runs on the thread that ticks the frames. A delivery only queues the link; the tick hands
 * it over. Links that arrive before there is a subscriber wait for one, and those still queued
 * when the inbox is destroyed are dropped.
 */
#include "adapters/link_inbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace tolmo {
namespace {

class LinkInboxTest : public ::testing::Test {
protected:
    test::Frames frames;
    // Takes the scheduler of frames, so it is declared after it and destroyed before it.
    LinkInbox inbox{frames.scheduler, "tolmoconstruction://mylink?user_id=1"};
    std::vector<std::string> got;
    void subscribe() {
        inbox.onDeepLinkActivated([this](const std::string& link) { got.push_back(link); });
    }
};

TEST_F(LinkInboxTest, LaunchLinkIsKeptAndDeliveredLinksArriveAtTheNextTick) {
    EXPECT_EQ(inbox.launchLink(), "tolmoconstruction://mylink?user_id=1");
    subscribe();
    inbox.deliver("a://1");
    inbox.deliver("a://2");
    EXPECT_TRUE(got.empty());
    frames.tick();
    EXPECT_EQ(got, (std::vector<std::string>{"a://1", "a://2"}));
}

TEST_F(LinkInboxTest, LinksBeforeTheSubscriberWaitAndKeepTheirOrder) {
    inbox.deliver("a://early");
    // This tick finds no subscriber; the link must be held for later, not used up.
    frames.tick();
    inbox.deliver("a://later");  // posted before the subscriber arrives, runs after it
    subscribe();
    EXPECT_TRUE(got.empty());
    frames.tick();
    EXPECT_EQ(got, (std::vector<std::string>{"a://early", "a://later"}));
    // A further tick shows that links handed over once are not repeated.
    frames.tick();
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(LinkInboxTest, LinksFromOtherThreadsArriveOnTheFrameThread) {
    std::vector<std::thread::id> threads;
    inbox.onDeepLinkActivated([&](const std::string& link) {
        got.push_back(link);
        threads.push_back(std::this_thread::get_id());
    });
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([this, i] {
            for (int k = 0; k < 25; ++k) inbox.deliver("a://" + std::to_string(i) + "/" + std::to_string(k));
        });
    // Joining first guarantees that the 4 x 25 = 100 links are queued before the single tick that
    // must deliver them.
    for (auto& t : senders) t.join();
    frames.tick();
    EXPECT_EQ(got.size(), 100u);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(LinkInbox, DeliveryPendingWhenTheInboxGoesIsDropped) {
    test::Frames frames;
    bool called = false;
    {
        LinkInbox inbox(frames.scheduler, "");
        inbox.onDeepLinkActivated([&](const std::string&) { called = true; });
        // The inbox goes at the end of this block with the delivery still queued, so the tick
        // below runs after its destruction.
        inbox.deliver("a://late");
    }
    frames.tick();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tolmo
