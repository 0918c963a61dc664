// Long replies: each call caps its reply before anything parses it, and a reply long enough to
// stall a frame is parsed by the worker.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_rig.h"
#include "core/api/reply_caps.h"
#include "fakes/fake_worker.h"

namespace tolmo {
namespace {

using test::ClientRig;
using test::FakeHttp;
using test::kBase;

const std::string kSuccess = R"({"result":{"type":"S"},"processes":[{"id":5}]})";

// A success of exactly `size` bytes: white space after the object, which the validity test allows.
std::string paddedTo(std::size_t size) {
    // The size must be at least the length of kSuccess, since resize would otherwise cut the
    // object itself.
    std::string text = kSuccess;
    text.resize(size, ' ');
    return text;
}

// Writes through the pointer once the call has finished, so an optional that is still empty shows
// that the coroutine was not resumed. The optional has to outlive the scope that runs the routine.
Routine awaitReply(ApiCall call, std::optional<PlatformReply>* out) {
    PlatformReply r = co_await call;
    *out = std::move(r);
}

TEST(ReplyCaps, EachKindOfCallAsksTheTransportForItsCap) {
    ClientRig rig;
    CallLimits revision;
    revision.maxReplyBytes = kRevisionReplyBytes;
    struct Case {
        const char* call;
        std::size_t cap;
    };
    // Compared with the recorded requests by index, so the rows have to follow the order of the
    // four calls below.
    const Case cases[] = {
        {"GET", kListReplyBytes},
        {"GET with its own cap", kRevisionReplyBytes},
        {"POST", kSmallReplyBytes},
        {"outside GET", kSmallReplyBytes},
    };
    rig.await(rig.client.get("/processes", Query().number("process_type_id", 1)));
    rig.await(rig.client.get("/processes/5/revisions/9/steps", {}, {}, revision));
    rig.await(rig.client.post("/processes/5/revisions/9/synchronize_processes_log", "{}"));
    rig.await(rig.client.getOutside("https://review.test/default/temporary_apple_review"));
    // Fatal, because the loop below indexes the requests by the number of rows.
    ASSERT_EQ(rig.http.requests().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rig.http.requests()[i].maxReplyBytes, cases[i].cap) << cases[i].call;
    // The shift gives 512 MiB, or 536870912 bytes.
    for (std::size_t cap : {kRevisionReplyBytes, kListReplyBytes, kPictogramReplyBytes, kSmallReplyBytes})
        EXPECT_LT(cap, std::size_t{512} << 20) << "far below the media cap";
}

TEST(ReplyCaps, AReplyBeyondItsCapIsAFailedTransferAndIsNeverParsed) {
    CallLimits limits;
    limits.maxReplyBytes = 1000;
    struct Case {
        std::size_t size;
        ReplyKind kind;
    };
    // The cap is inclusive: 1000 bytes are parsed and 1001 are refused. Each size gets its own
    // rig, so the log searched below belongs to that reply alone.
    for (const Case& c : {Case{1000, ReplyKind::Success}, Case{1001, ReplyKind::Unidentified}}) {
        ClientRig rig;
        rig.http.replyOk(std::string(kBase) + "/processes", paddedTo(c.size));
        const auto reply = rig.await(rig.client.get("/processes", {}, "process", limits));
        ASSERT_TRUE(reply) << c.size;
        EXPECT_EQ(reply->kind, c.kind) << c.size;
        if (c.kind == ReplyKind::Success) continue;
        EXPECT_EQ(reply->text, "") << "a refused body is no text";
        EXPECT_TRUE(reply->json.is_null());
        EXPECT_TRUE(
            rig.log.contains("GET /processes: no reply (cut short after HTTP status 200: reply body larger "
                             "than 1000 bytes)"))
            << rig.log.text();
    }
}

TEST(ReplyParse, ALongReplyIsParsedByTheWorkerAndAShortOneInTheFrameItArrives) {
    test::FakeWorker worker;
    ClientRig rig(&worker);
    // Jobs given to the worker now wait until releaseAll(), which makes the moment of parsing
    // visible to the test.
    worker.hold(true);
    const std::string url = std::string(kBase) + "/processes";

    // Just short of the mark: no worker.
    rig.http.replyOk(url, paddedTo(kParseAwayBytes - 1));
    const auto shortReply = rig.await(rig.client.get("/processes", {}, "process"));
    ASSERT_TRUE(shortReply);
    EXPECT_TRUE(shortReply->ok());
    EXPECT_EQ(worker.given(), 0u);

    // At the mark: the call waits for the worker, then reads as a short one would.
    rig.http.replyOk(url, paddedTo(kParseAwayBytes));
    std::optional<PlatformReply> got;
    RoutineScope scope;
    scope.start(awaitReply(rig.client.get("/processes", {}, "process"), &got));
    // Several frames pass with the job still held, so the missing result is due to the worker and
    // not to a reply that has yet to arrive.
    for (int i = 0; i < 3; ++i) rig.f.step();
    EXPECT_FALSE(got) << "the frame thread does not parse it";
    EXPECT_EQ(worker.waiting(), 1u);
    worker.releaseAll();
    // Releasing the job does not finish the call by itself; it resumes in a step of the frame
    // loop.
    rig.f.step();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok());
    // Reads a value out of the tree, which shows that the tree built by the worker reached the
    // caller whole.
    EXPECT_EQ(nodeText(member(at(member(got->json, "processes"), 0), "id")), "5");

    // A refusal parsed away still has its description masked.
    rig.http.replyOk(url, R"({"result":{"type":"E","description":"no )" + std::string(test::kToken) + R"("}})" +
                              std::string(kParseAwayBytes, '\n'));
    // The padding alone is kParseAwayBytes long, so this reply is over the mark and takes the
    // worker's path whatever the length of the token.
    std::optional<PlatformReply> refused;
    scope.start(awaitReply(rig.client.get("/processes", {}, "process"), &refused));
    rig.f.step();
    worker.releaseAll();
    rig.f.step();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, ReplyKind::Refused);
    EXPECT_EQ(refused->description, "no ***");
}

TEST(ReplyParse, ACallDroppedWhileItsReplyIsParsedIsNeverResumed) {
    test::FakeWorker worker;
    ClientRig rig(&worker);
    worker.hold(true);
    rig.http.replyOk(std::string(kBase) + "/processes", paddedTo(kParseAwayBytes));
    std::optional<PlatformReply> got;
    {
        // Leaving this block destroys the scope, and the routine with it, while the worker still
        // holds the parse.
        RoutineScope scope;
        scope.start(awaitReply(rig.client.get("/processes", {}, "process"), &got));
        rig.f.step();
        ASSERT_EQ(worker.waiting(), 1u);
    }
    // The parse finishes after its caller is gone. The result variable lives outside the block, so
    // a late resumption would show as a value in it.
    worker.releaseAll();
    rig.f.step();
    rig.f.step();
    EXPECT_FALSE(got);
}

}  // namespace
}  // namespace tolmo
