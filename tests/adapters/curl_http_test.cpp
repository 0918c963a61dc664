#include "adapters/curl_http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/runtime/routine.h"
#include "curl_http_support.h"
#include "http_test_server.h"
#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

using test::get;
using test::HttpTestServer;
using test::namesIn;

// The order of the members matters: http is built last from frames.scheduler and destroyed first,
// so transfers still running end while the scheduler and the server exist.
class CurlHttpTest : public ::testing::Test {
protected:
    test::SteadyFrames frames;
    HttpTestServer server;
    CurlHttp http{frames.scheduler};

    // Sends and runs frames until the reply is there.
    HttpReply fetch(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) {
        // The result has to stay in a local variable while frames run, because dropping it aborts
        // the transfer.
        auto result = http.send(std::move(request), std::move(progress));
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a missed deadline the caller gets a default reply and its own checks go on.
        EXPECT_TRUE(frames.runUntil([&] { return result.ready(); })) << "no reply before the deadline";
        return result.ready() ? result.get() : HttpReply{};
    }
};

TEST_F(CurlHttpTest, RepliesCarryStatusBodyAndSuccess) {
    struct Case {
        std::string path;
        bool ok;
        int status;
        std::string body;
    };
    // The 404 row separates the two kinds of failure: ok is false, yet transportError stays 0,
    // error stays empty and the body is still delivered.
    const Case cases[] = {
        {"/hello?n=1", true, 200, "hello 1"},
        {"/missing", false, 404, "no such thing"},
        {"/to-hello", true, 200, "hello again"},  // a redirect on http is followed
    };
    for (const auto& c : cases) {
        const HttpReply reply = fetch(get(server.url(c.path)));
        EXPECT_EQ(reply.ok, c.ok) << c.path;
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.transportError, 0) << c.path;
        EXPECT_EQ(reply.error, "") << c.path;
        EXPECT_EQ(reply.body, c.body) << c.path;
    }
}

TEST_F(CurlHttpTest, RedirectToAnotherSchemeIsRefused) {
    const HttpReply reply = fetch(get(server.url("/to-file")));
    EXPECT_FALSE(reply.ok);
    EXPECT_NE(reply.transportError, 0);
    // Had the redirect been followed to a local password file, the body would hold its root entry.
    EXPECT_EQ(reply.body.find("root:"), std::string::npos);
}

TEST_F(CurlHttpTest, PostBodyArrivesWhole) {
    HttpRequest r = get(server.url("/echo"));
    r.method = "POST";
    // The explicit length carries the zero byte at index 13 into the string. A body treated as a C
    // string would stop there, after 13 of the 17 bytes; the two accented letters take two bytes
    // each in UTF-8.
    r.body = std::string("{\"a\":\"ção\"}\0tail", 17);
    r.headers = {{"Content-Type", "application/json"}};
    const HttpReply reply = fetch(r);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, r.body);
}

TEST_F(CurlHttpTest, PutStreamsAFileIntactAndReportsProgress) {
    test::TempDir dir;
    std::string bytes(100 * 1024 + 37, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
    test::writeFile(dir.path() / "photo.jpg", bytes);

    HttpRequest r = get(server.url("/upload"));
    r.method = "PUT";
    r.bodyFile = (dir.path() / "photo.jpg").string();
    r.keepAlive = false;
    r.stallTimeoutMs = 5000;
    r.noProxy = true;
    auto progress = std::make_shared<HttpProgress>();
    const HttpReply reply = fetch(r, progress);

    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(server.uploadedLength(), std::to_string(bytes.size()));
    EXPECT_TRUE(server.uploaded() == bytes) << "upload differs, " << server.uploaded().size() << " bytes arrived";
    EXPECT_TRUE(progress->done);
    EXPECT_DOUBLE_EQ(progress->fraction, 1.0);
}

TEST_F(CurlHttpTest, PutFromMemoryAndAnUnreadableBodyFile) {
    HttpRequest r = get(server.url("/upload"));
    r.method = "PUT";
    r.body = "memory body";
    EXPECT_TRUE(fetch(r).ok);
    EXPECT_EQ(server.uploaded(), "memory body");

    // r still has its memory body from above, so this also shows that bodyFile takes precedence
    // and that the adapter does not fall back to body when the file cannot be read.
    r.bodyFile = "/nonexistent/evidence.jpg";
    auto result = http.send(r);
    ASSERT_TRUE(result.ready());  // fails at once, nothing sent
    EXPECT_FALSE(result.get().ok);
    // libcurl's code for a read error, reported although no transfer was started.
    EXPECT_EQ(result.get().transportError, 26);
    EXPECT_EQ(http.activeTransfers(), 0u);
}

// A separate encoder to check the adapter's against. v gathers input bits and bits counts those
// not yet written; older bits that overflow out of v have been used already. For "M", 77, the
// first six bits give 19, T; the two left over are shifted up to 16, Q; padding makes it "TQ==".
std::string base64Of(const std::string& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (unsigned char c : in) {
        v = (v << 8) | c;
        bits += 8;
        while (bits >= 6) out.push_back(abc[(v >> (bits -= 6)) & 63]);
    }
    // Two or four bits remain when the input is no multiple of three bytes; zeros fill them up to
    // a whole digit.
    if (bits > 0) out.push_back(abc[(v << (6 - bits)) & 63]);
    while (out.size() % 4) out.push_back('=');
    return out;
}

// Sizes around the encoder's refills of 6000 bytes and the two kinds of padding.
TEST_F(CurlHttpTest, PostOfAFileInBase64ArrivesWholeBetweenPrefixAndSuffix) {
    test::TempDir dir;
    // 6000 is a multiple of three and needs no padding; 5999 leaves two bytes and gets one sign,
    // 6001 leaves one and gets two. 18002 is three full refills and two bytes more. With 0 the
    // suffix follows the prefix directly.
    for (std::size_t size : {0u, 1u, 2u, 3u, 5999u, 6000u, 6001u, 18002u, 100000u}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // The i / 13 term keeps the pattern from repeating every 256 bytes, so an exchanged or
        // repeated refill cannot pass unnoticed.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 13) & 0xff);
        test::writeFile(dir.path() / "photo.jpg", bytes);
        HttpRequest r = get(server.url("/echo"));
        r.method = "POST";
        r.bodyFile = (dir.path() / "photo.jpg").string();
        r.headers = {{"Content-Type", "application/json"}};
        r.bodyFileBase64 = true;
        r.bodyPrefix = R"({"content":"data:image/jpg;base64,)";
        r.bodySuffix = R"(","extension":"jpg"})";
        const HttpReply reply = fetch(r);
        EXPECT_TRUE(reply.ok) << reply.error << " status " << reply.status;
        // /echo sends the request body back, so this compares what really went over the wire.
        EXPECT_TRUE(reply.body == r.bodyPrefix + base64Of(bytes) + r.bodySuffix)
            << reply.body.size() << " bytes came back";
    }
}

// Beyond their lane's connections, requests wait for one and still get their replies.
TEST(CurlHttpBound, RequestsBeyondTheConnectionBoundWaitTheirTurn) {
    test::SteadyFrames frames;
    HttpTestServer server;
    CurlHttpOptions options;
    options.laneConnections = {2, 1, 1};
    CurlHttp http{frames.scheduler, options};
    std::vector<AsyncResult<HttpReply>> results;
    for (int i = 0; i < 12; ++i) {
        HttpRequest r = get(server.url("/hello?n=" + std::to_string(i)));
        r.keepAlive = i % 2 == 0;
        results.push_back(http.send(r));
    }
    ASSERT_TRUE(frames.runUntil([&] {
        for (auto& r : results)
            if (!r.ready()) return false;
        return true;
    }));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(results[i].get().body, "hello " + std::to_string(i));
}

// A request's time limits start when it gets a connection: waiting for one is not its time. Eight
// requests of 100 ms over their lane's two connections take 400 ms; each may go 300 ms without a
// byte moving.
TEST(CurlHttpBound, TimeWaitingForAConnectionDoesNotCountAgainstTheTimeLimit) {
    test::SteadyFrames frames;
    HttpTestServer server;
    CurlHttpOptions options;
    options.laneConnections = {2, 1, 1};
    CurlHttp http{frames.scheduler, options};
    std::vector<AsyncResult<HttpReply>> results;
    for (int i = 0; i < 8; ++i) {
        HttpRequest r = get(server.url("/pause?n=" + std::to_string(i)));
        r.stallTimeoutMs = 300;
        results.push_back(http.send(r));
    }
    ASSERT_TRUE(frames.runUntil(
        [&] { return std::all_of(results.begin(), results.end(), [](auto& r) { return r.ready(); }); }));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(results[i].get().ok) << i << ": " << results[i].get().error;
        EXPECT_EQ(results[i].get().body, "paused " + std::to_string(i));
    }
}

TEST_F(CurlHttpTest, HeaderWithALineBreakIsRefusedBeforeSending) {
    // A line break in a value or a name would add a header line of the caller's making. A colon in
    // a name moves the border between name and value: "X-A: 1" with value "2" would be read as X-A
    // with "1: 2". An empty name makes no header at all.
    const std::vector<std::pair<std::string, std::string>> bad[] = {
        {{"Authorization", "tok\r\nX-Admin: 1"}},
        {{"Authorization", "tok\nX-Admin: 1"}},
        {{"X-A\r\nX-B", "1"}},
        {{"X-A: 1", "2"}},
        {{"", "1"}},
    };
    for (const auto& headers : bad) {
        HttpRequest r = get(server.url("/hello"));
        r.headers = headers;
        auto result = http.send(r);
        // No frame has run, so the refusal must come from send() itself.
        ASSERT_TRUE(result.ready());
        EXPECT_FALSE(result.get().ok);
        // libcurl's code for a bad function argument.
        EXPECT_EQ(result.get().transportError, 43);
    }
    EXPECT_EQ(http.activeTransfers(), 0u);
}

TEST_F(CurlHttpTest, SeveralRequestsInFlightEachGetTheirReply) {
    std::vector<AsyncResult<HttpReply>> results;
    for (int i = 0; i < 4; ++i) results.push_back(http.send(get(server.url("/hello?n=" + std::to_string(i)))));
    // Requests count as active from send() on, before the first frame.
    EXPECT_EQ(http.activeTransfers(), 4u);
    ASSERT_TRUE(frames.runUntil([&] {
        for (auto& r : results)
            if (!r.ready()) return false;
        return true;
    }));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(results[i].get().body, "hello " + std::to_string(i));
    EXPECT_EQ(http.activeTransfers(), 0u);
}

TEST_F(CurlHttpTest, ConnectionRefusedIsTransportErrorSevenAndKeepsTheTokenOut) {
    test::RefusingPort refusing;
    HttpRequest r = get("http://127.0.0.1:" + std::to_string(refusing.port()) + "/api");
    r.headers = {{"Authorization", "secret-session-token"}};
    const HttpReply reply = fetch(r);
    EXPECT_FALSE(reply.ok);
    // No HTTP reply ever came, so there is no status to report; the reason is in transportError.
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.transportError, 7);
    EXPECT_FALSE(reply.error.empty());
    // The error text may describe the connection but must not repeat the request's headers.
    EXPECT_EQ(reply.error.find("secret-session-token"), std::string::npos);
}

TEST_F(CurlHttpTest, SlowServerTimesOut) {
    HttpRequest r = get(server.url("/slow"));
    r.stallTimeoutMs = 300;
    const HttpReply reply = fetch(r);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.transportError, 28);
    EXPECT_TRUE(reply.timedOut);
    EXPECT_FALSE(server.slowFinished());
}

// A request without limits of its own has the adapter's.
TEST_F(CurlHttpTest, WithoutATimeOutAStalledTransferEnds) {
    CurlHttpOptions options;
    options.stallTimeoutMs = 1000;
    CurlHttp patient(frames.scheduler, options);
    auto result = patient.send(get(server.url("/slow")));
    ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
    EXPECT_EQ(result.get().transportError, 28);
    EXPECT_TRUE(result.get().timedOut);
    EXPECT_FALSE(server.slowFinished());
}

TEST_F(CurlHttpTest, ReplyBodyAboveTheCapFails) {
    CurlHttpOptions options;
    options.maxReplyBytes = 1000;
    CurlHttp capped(frames.scheduler, options);
    auto result = capped.send(get(server.url("/big")));
    ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
    EXPECT_FALSE(result.get().ok);
    // libcurl's code for a write error, which a transfer ends with when its received data is not
    // accepted.
    EXPECT_EQ(result.get().transportError, 23);
    EXPECT_LE(result.get().body.size(), 1000u);

    // A reply file has the same cap: a server cannot fill the disk.
    test::TempDir dir;
    HttpRequest toFile = get(server.url("/big"));
    toFile.replyTo = HttpRequest::ReplyTo::File;
    toFile.replyFile = (dir.path() / "m1.jpg").string();
    auto filed = capped.send(toFile);
    ASSERT_TRUE(frames.runUntil([&] { return filed.ready(); }));
    EXPECT_FALSE(filed.get().ok);
    EXPECT_EQ(filed.get().transportError, 23);
    // Neither the target nor a temporary may remain of the part that had arrived.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A request's own cap, within the adapter's: a body announced longer is refused before a byte of
// it is taken, one that announces nothing as it goes past the cap.
TEST_F(CurlHttpTest, ARequestsOwnCapHoldsWithinTheAdapters) {
    struct Case {
        const char* path;
        std::size_t requestCap;
        std::size_t adapterCap;  // 0: the default
        bool ok;
        std::uint64_t mostReceived;
    };
    const Case cases[] = {
        {"/big", 1000, 0, false, 0}, {"/big-chunked", 1000, 0, false, 1000}, {"/big", 5000, 0, true, 5000},
        {"/big", 0, 0, true, 5000},  {"/big", 10000, 1000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.requestCap) + "/" + std::to_string(c.adapterCap));
        CurlHttpOptions options;
        if (c.adapterCap) options.maxReplyBytes = c.adapterCap;
        CurlHttp capped(frames.scheduler, options);
        HttpRequest r = get(server.url(c.path));
        r.maxReplyBytes = c.requestCap;
        auto result = capped.send(r);
        ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
        const HttpReply& reply = result.get();
        EXPECT_EQ(reply.ok, c.ok) << reply.error;
        EXPECT_LE(reply.bodyBytes, c.mostReceived);
        if (c.ok) {
            EXPECT_EQ(reply.body.size(), 5000u);
            continue;
        }
        EXPECT_EQ(reply.transportError, 23);
        const std::size_t cap = c.adapterCap ? std::min(c.adapterCap, c.requestCap) : c.requestCap;
        EXPECT_EQ(reply.error, "reply body larger than " + std::to_string(cap) + " bytes");
    }
}

TEST_F(CurlHttpTest, FramesGoOnWhileTheServerIsStillAnswering) {
    auto result = http.send(get(server.url("/slow")));
    ASSERT_TRUE(frames.runUntil([&] { return server.slowEntered(); }));
    // The handler cannot finish before the gate opens, so these frames show that a tick returns
    // with the transfer still open.
    frames.ticks(5);
    // Had a tick waited for the transfer, the handler would be done by now.
    EXPECT_FALSE(server.slowFinished());
    EXPECT_FALSE(result.ready());

    server.openGate();
    ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
    EXPECT_EQ(result.get().body, "late");
}

TEST_F(CurlHttpTest, DroppingTheResultAbortsTheTransfer) {
    auto progress = std::make_shared<HttpProgress>();
    // Held in an optional so that the test can destroy it at a chosen moment.
    std::optional<AsyncResult<HttpReply>> result = http.send(get(server.url("/slow")), progress);
    ASSERT_TRUE(frames.runUntil([&] { return server.slowEntered(); }));
    ASSERT_EQ(http.activeTransfers(), 1u);

    result.reset();
    // The abort is checked after one frame, not straight after the drop.
    frames.ticks(1);
    EXPECT_EQ(http.activeTransfers(), 0u);
    // A count of 1 leaves the test's own pointer as the sole owner.
    EXPECT_EQ(progress.use_count(), 1) << "the transfer still holds its progress";
    // done marks a transfer that ended, with success or failure; an abandoned one leaves it false.
    EXPECT_FALSE(progress->done);
}

// The request is taken by value so that it lives in the coroutine's own frame; http and out are
// not owned and must outlive the routine. pending lives in that frame too, so destroying a
// suspended routine drops the result and with it the transfer.
Routine fetchInto(Http& http, HttpRequest request, std::optional<HttpReply>* out) {
    auto pending = http.send(std::move(request));
    HttpReply reply = co_await pending;
    *out = std::move(reply);
}

TEST_F(CurlHttpTest, ARoutineAwaitsTheReplyAndAGoneRoutineIsNotResumed) {
    RoutineScope scope;
    std::optional<HttpReply> got;
    scope.start(fetchInto(http, get(server.url("/hello?n=r")), &got));
    ASSERT_TRUE(frames.runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->body, "hello r");

    std::optional<HttpReply> never;
    {
        // The inner scope ends while the routine is suspended on the reply. That has to end the
        // transfer as well, and nothing may be written to never afterwards.
        RoutineScope gone;
        gone.start(fetchInto(http, get(server.url("/slow")), &never));
        ASSERT_TRUE(frames.runUntil([&] { return server.slowEntered(); }));
    }
    frames.ticks(2);
    EXPECT_EQ(http.activeTransfers(), 0u);
    EXPECT_FALSE(never.has_value());
}

TEST(CurlHttpRaw, HeadersGoInOrderAndKeepAliveOffClosesTheConnection) {
    test::SteadyFrames frames;
    test::RawRequestServer raw;
    CurlHttp http(frames.scheduler);
    HttpRequest r = get(raw.url());
    r.headers = {
        {"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}, {"Authorization", "tok-123"}};
    r.keepAlive = false;
    auto result = http.send(r);
    ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
    EXPECT_TRUE(result.get().ok) << result.get().error;

    const std::string head = raw.request();
    ASSERT_EQ(head.rfind("GET /raw HTTP/1.1\r\n", 0), 0u) << head;
    const auto a = head.find("\r\nContent-Type: application/json\r\n");
    const auto b = head.find("\r\nX-Requested-With: XMLHttpRequest\r\n");
    const auto c = head.find("\r\nAuthorization: tok-123\r\n");
    ASSERT_NE(a, std::string::npos) << head;
    ASSERT_NE(b, std::string::npos) << head;
    ASSERT_NE(c, std::string::npos) << head;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(head.find("\r\nConnection: close\r\n"), std::string::npos) << head;
}

TEST_F(CurlHttpTest, AReplyFileNeedsItsFolderAndABodyForNowhereIsOnlyCounted) {
    test::TempDir dir;
    HttpRequest r = get(server.url("/big"));
    r.replyTo = HttpRequest::ReplyTo::File;
    // The folder "missing" does not exist, and the adapter must not create it: the folder around
    // it is still empty at the end of the test.
    r.replyFile = (dir.path() / "missing" / "m1.jpg").string();
    auto refused = http.send(r);
    ASSERT_TRUE(refused.ready());  // fails at once, nothing sent
    EXPECT_FALSE(refused.get().ok);
    EXPECT_EQ(http.activeTransfers(), 0u);

    r.replyTo = HttpRequest::ReplyTo::Nowhere;
    r.replyFile.clear();
    const HttpReply counted = fetch(r);
    EXPECT_TRUE(counted.ok) << counted.error;
    // The body is thrown away as it arrives, yet its size is still reported.
    EXPECT_EQ(counted.bodyBytes, 5000u);
    EXPECT_EQ(counted.body, "");
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A request of a sequence starts only once the one before it has ended, whatever else runs.
TEST_F(CurlHttpTest, RequestsOfASequenceRunOneAtATimeInTheirOrder) {
    // /slow holds the first request at the gate for as long as the test needs, so the second has
    // every chance to start too early.
    HttpRequest first = get(server.url("/slow"));
    first.sequence = "walk";
    HttpRequest second = get(server.url("/hello?n=2"));
    second.sequence = "walk";
    auto a = http.send(first);
    auto b = http.send(second);
    auto free = http.send(get(server.url("/hello?n=3")));
    // The request outside the sequence completes while the first is still held, so a waiting
    // sequence does not hold up other requests.
    ASSERT_TRUE(frames.runUntil([&] { return free.ready() && server.slowEntered(); }));
    EXPECT_FALSE(b.ready()) << "the second started before the first ended";

    server.openGate();
    ASSERT_TRUE(frames.runUntil([&] { return a.ready() && b.ready(); }));
    EXPECT_EQ(a.get().body, "late");
    EXPECT_EQ(b.get().body, "hello 2");
}

// Dropping the results of a sequence stops the running one and the ones waiting behind it, and
// an unfinished download leaves no temporary.
TEST_F(CurlHttpTest, DroppedRequestsOfASequenceStopAndLeaveNoTemporary) {
    test::TempDir dir;
    HttpRequest slow = get(server.url("/slow"));
    slow.sequence = "walk";
    slow.replyTo = HttpRequest::ReplyTo::File;
    slow.replyFile = (dir.path() / "m1.jpg").string();
    HttpRequest next = get(server.url("/hello?n=2"));
    next.sequence = "walk";
    std::optional<AsyncResult<HttpReply>> a(http.send(slow));
    std::optional<AsyncResult<HttpReply>> b(http.send(next));
    ASSERT_TRUE(frames.runUntil([&] { return server.slowEntered(); }));
    EXPECT_EQ(namesIn(dir.path()).size(), 1u) << "the temporary is written while it arrives";

    // Both are dropped before the next frame runs, so the second is given up while it still waits
    // for its turn.
    a.reset();
    b.reset();
    frames.ticks(1);
    EXPECT_EQ(http.activeTransfers(), 0u);
    // A further request must still go through: dropping a sequence leaves the adapter usable.
    auto after = http.send(get(server.url("/hello?n=4")));
    ASSERT_TRUE(frames.runUntil([&] { return after.ready(); }));
    EXPECT_TRUE(namesIn(dir.path()).empty());
    server.openGate();
}

// The proxy variables of the environment, pointed at a dead port for one test.
class DeadProxy {
public:
    // The old values are copied before anything changes, since a pointer from getenv need not
    // survive setenv. An unset variable is kept as nullopt, apart from one set to an empty string.
    // Both spellings of no_proxy are removed because an entry there for the local address would go
    // round the proxy.
    explicit DeadProxy(int port) {
        for (const char* name : {"http_proxy", "no_proxy", "NO_PROXY"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
    }
    // Puts the environment back even when a check ends the test early, so later tests in the same
    // process do not inherit the dead proxy.
    ~DeadProxy() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(CurlHttpTest, NoProxyGoesStraightToTheServer) {
    test::RefusingPort refusing;
    DeadProxy proxy(refusing.port());

    HttpRequest viaProxy = get(server.url("/hello?n=p"));
    // Without this failure the second half would prove nothing: it shows that the variable is in
    // force. http was made before the variable was set, so the environment is consulted after
    // construction.
    EXPECT_EQ(fetch(viaProxy).transportError, 7);

    HttpRequest direct = viaProxy;
    // The same address with one field changed, so the different outcome is due to noProxy alone.
    direct.noProxy = true;
    const HttpReply reply = fetch(direct);
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.body, "hello p");
}

}  // namespace
}  // namespace tolmo
