// The curl adapter's time limits by progress, its lanes and the width of a sequence, against
// servers on loopback that read slowly, stop, or hold their answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapters/curl_http.h"
#include "curl_http_support.h"
#include "http_test_server.h"
#include "steady_frames.h"

namespace tolmo {
namespace {

using test::get;
using test::HttpTestServer;
using test::ScriptedServer;

constexpr std::uint64_t kUpload = 600000;
// The scripted server's receive buffer: small, so that what the client has "sent" is close to
// what the server has read, as on a slow link.
constexpr int kReceiveBuffer = 16384;

// Routes of the scripted server. /slow-reader takes an upload at about 200 kB/s (4000 bytes every
// 20 ms); /stops-reading takes 100 kB of it and then nothing; /head-only answers a head announcing
// a body, then sends nothing.
void scriptedRoutes(ScriptedServer::Exchange& x) {
    const auto length = [&x] { return std::stoull("0" + x.header("Content-Length")); };
    if (x.head.rfind("PUT /slow-reader ", 0) == 0) {
        if (x.readBody(length(), 4000, 20))
            x.send("HTTP/1.1 201 Created\r\nContent-Length: 6\r\nConnection: close\r\n\r\nstored");
    } else if (x.head.rfind("PUT /stops-reading ", 0) == 0) {
        x.readBody(100000, 4000, 0);
        x.hold();
    } else if (x.head.rfind("GET /head-only ", 0) == 0) {
        x.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
        x.hold();
    }
}

HttpRequest upload(const std::string& url) {
    HttpRequest r = get(url);
    r.method = "PUT";
    r.body = std::string(kUpload, 'u');
    return r;
}

// A transfer ends when nothing moves for its limit, however long the whole of it takes, and a
// connection must be made within its own limit. The adapter's defaults here are far beyond the
// test's deadline, so each case ends by the request's own limits.
TEST(CurlHttpLimits, OnlyATransferThatStopsMovingOrCannotConnectEnds) {
    test::SteadyFrames frames;
    ScriptedServer scripted(scriptedRoutes, kReceiveBuffer);
    test::FullBacklogPort unreachable;
    CurlHttpOptions options;
    options.connectTimeoutMs = 60000;
    options.stallTimeoutMs = 60000;
    CurlHttp http(frames.scheduler, options);

    struct Case {
        const char* what;
        HttpRequest request;
        bool ok;
    };
    const std::string backlogged = "http://127.0.0.1:" + std::to_string(unreachable.port()) + "/";
    const Case cases[] = {
        // 3 s of upload against a limit of 1 s: the server takes bytes all along.
        {"a slow reader takes an upload for longer than the limit", upload(scripted.url("/slow-reader")), true},
        {"a reader that stops mid-upload", upload(scripted.url("/stops-reading")), false},
        {"a head, then nothing", get(scripted.url("/head-only")), false},
        {"no connection within the connect limit", get(backlogged), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest r = c.request;
        r.stallTimeoutMs = 1000;
        r.connectTimeoutMs = 300;
        const HttpReply reply = test::fetch(frames, http, r);
        EXPECT_EQ(reply.ok, c.ok) << reply.error;
        EXPECT_EQ(reply.timedOut, !c.ok);
        EXPECT_EQ(reply.transportError, c.ok ? 0 : 28);
        if (c.ok) {
            EXPECT_EQ(reply.body, "stored");
        }
    }
    EXPECT_EQ(http.activeTransfers(), 0u);
}

// Progress of an upload is what the server has taken, not what the kernel has buffered (all of it
// at once on loopback).
TEST(CurlHttpLimits, UploadProgressCountsWhatThePeerHasTaken) {
    test::SteadyFrames frames;
    ScriptedServer scripted(scriptedRoutes, kReceiveBuffer);
    CurlHttp http(frames.scheduler);
    HttpRequest r = upload(scripted.url("/slow-reader"));
    auto progress = std::make_shared<HttpProgress>();
    auto result = http.send(r, progress);

    ASSERT_TRUE(frames.runUntil([&] { return scripted.bodyRead() >= kUpload / 4 || result.ready(); }));
    ASSERT_FALSE(result.ready());
    frames.ticks(1);
    const std::uint64_t shown = progress->bytes;
    const std::uint64_t read = scripted.bodyRead();
    EXPECT_EQ(progress->total, static_cast<std::int64_t>(kUpload));
    EXPECT_GT(shown, 0u);
    EXPECT_LE(shown, read + kUpload / 4) << "counts bytes the server has not read";
    EXPECT_LT(progress->fraction, 0.75);

    ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
    EXPECT_TRUE(result.get().ok) << result.get().error;
    EXPECT_EQ(progress->bytes, kUpload);
    EXPECT_DOUBLE_EQ(progress->fraction, 1.0);
}

// Each lane has its own connections: the poll and the synchronisation, all held by a server that
// does not answer, leave the technician's request its way. A lane takes no more than its share.
TEST(CurlHttpLanes, AStalledLaneNeverHoldsAnother) {
    test::SteadyFrames frames;
    HttpTestServer server;
    CurlHttpOptions options;
    options.laneConnections = {2, 2, 1};
    CurlHttp http(frames.scheduler, options);
    const auto hold = [&](const std::string& name, HttpLane lane) {
        HttpRequest r = get(server.url("/hold?n=" + name));
        r.lane = lane;
        return http.send(r);
    };
    auto poll = hold("poll", HttpLane::Poll);
    auto s1 = hold("s1", HttpLane::Sync);
    auto s2 = hold("s2", HttpLane::Sync);
    auto s3 = hold("s3", HttpLane::Sync);
    auto user = http.send(get(server.url("/hello?n=u")));

    ASSERT_TRUE(frames.runUntil([&] { return user.ready() && server.held().size() == 3; }));
    EXPECT_EQ(user.get().body, "hello u");
    std::vector<std::string> held = server.held();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"poll", "s1", "s2"})) << "the third of Sync waits for its lane";

    server.openGate("s1");
    ASSERT_TRUE(frames.runUntil([&] { return s1.ready() && server.held().size() == 4; }));
    EXPECT_EQ(server.held().back(), "s3");
    server.openGate();
    ASSERT_TRUE(frames.runUntil([&] { return poll.ready() && s2.ready() && s3.ready(); }));
    for (auto* r : {&poll, &s1, &s2, &s3}) EXPECT_TRUE(r->get().ok) << r->get().error;
}

// Idle connections kept for reuse fill the whole bound; a request to another server still gets a
// connection (one of them is closed) instead of waiting for one to expire.
TEST(CurlHttpLanes, IdleConnectionsGiveWayToANewOne) {
    test::SteadyFrames frames;
    HttpTestServer a, b, c, d;
    CurlHttpOptions options;
    options.laneConnections = {1, 1, 1};
    CurlHttp http(frames.scheduler, options);
    const std::pair<HttpTestServer*, HttpLane> kept[] = {
        {&a, HttpLane::User}, {&b, HttpLane::Sync}, {&c, HttpLane::Poll}};
    for (auto [server, lane] : kept) {
        HttpRequest r = get(server->url("/hello?n=kept"));
        r.lane = lane;
        EXPECT_TRUE(test::fetch(frames, http, r).ok);
    }
    for (HttpLane lane : {HttpLane::User, HttpLane::Sync, HttpLane::Poll}) {
        SCOPED_TRACE(static_cast<int>(lane));
        HttpRequest r = get(d.url("/hello?n=new"));
        r.lane = lane;
        r.keepAlive = false;
        const HttpReply reply = test::fetch(frames, http, r);
        EXPECT_TRUE(reply.ok) << reply.error;
        EXPECT_EQ(reply.body, "hello new");
    }
}

HttpRequest ofSequence(const HttpTestServer& server, const std::string& name, std::size_t width) {
    HttpRequest r = get(server.url("/hold?n=" + name));
    r.sequence = "walk";
    r.sequenceWidth = width;
    return r;
}

// A sequence of width 2 runs two at once and no more, beside other requests of its lane; when one
// ends the next starts on the transfer thread, with no frame in between.
TEST(CurlHttpSequence, RunsAsWideAsItsWidthAndTheNextStartsWithoutAFrame) {
    test::SteadyFrames frames;
    HttpTestServer server;
    CurlHttp http(frames.scheduler);
    auto w1 = http.send(ofSequence(server, "w1", 2));
    auto w2 = http.send(ofSequence(server, "w2", 2));
    auto w3 = http.send(ofSequence(server, "w3", 2));
    auto other = http.send(get(server.url("/hold?n=x")));

    ASSERT_TRUE(frames.runUntil([&] { return server.held().size() == 3; }));
    std::vector<std::string> held = server.held();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"w1", "w2", "x"}));

    server.openGate("w1");
    ASSERT_TRUE(test::waitWithoutFrames([&] { return server.held().size() == 4; }));
    EXPECT_EQ(server.held().back(), "w3");
    EXPECT_FALSE(w1.ready()) << "no frame has run to hand the reply over";

    server.openGate();
    ASSERT_TRUE(frames.runUntil([&] { return w1.ready() && w2.ready() && w3.ready() && other.ready(); }));
    EXPECT_EQ(w3.get().body, "held w3");
}

// The next of a sequence joins the back of its lane's queue: a request sent after a long sequence
// takes the first connection that frees.
TEST(CurlHttpSequence, ALongSequenceLeavesTheRestOfItsLaneTheirTurn) {
    test::SteadyFrames frames;
    HttpTestServer server;
    CurlHttpOptions options;
    options.laneConnections = {2, 1, 1};
    CurlHttp http(frames.scheduler, options);
    std::vector<AsyncResult<HttpReply>> walk;
    for (const char* name : {"w1", "w2", "w3", "w4"}) walk.push_back(http.send(ofSequence(server, name, 2)));
    auto other = http.send(get(server.url("/hold?n=x")));

    ASSERT_TRUE(frames.runUntil([&] { return server.held().size() == 2; }));
    server.openGate("w1");
    ASSERT_TRUE(frames.runUntil([&] { return server.held().size() == 3; }));
    EXPECT_EQ(server.held().back(), "x");

    server.openGate();
    ASSERT_TRUE(frames.runUntil(
        [&] { return other.ready() && std::all_of(walk.begin(), walk.end(), [](auto& r) { return r.ready(); }); }));
    EXPECT_EQ(server.held().size(), 5u);
}

}  // namespace
}  // namespace tolmo
