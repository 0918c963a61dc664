// Reply files of the curl adapter: put in place only whole, resumed with a range request where
// a transfer was cut, and refused where their file system has no room for them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adapters/curl_http.h"
#include "curl_http_support.h"
#include "http_test_server.h"
#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

using test::get;
using test::HttpTestServer;
using test::namesIn;
using test::ScriptedServer;

// A download to a file replaces the older file only with a whole body of a 2xx reply (an empty
// one is whole); whatever fails leaves the old file as it was and no temporary behind.
TEST(CurlHttpReplyFile, OnlyAWholeBodyOfASuccessReplacesTheFile) {
    struct Case {
        const char* what;
        std::string raw;  // empty: the cpp-httplib server's /big
        bool ok;
        int status;
        std::string file;  // afterwards
    };
    const std::string old = "old medium";
    const Case cases[] = {
        {"whole body", "", true, 200, std::string(5000, 'b')},
        {"body cut short of its length",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten b", false, 200, old},
        {"error status", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", false,
         404, old},
        {"empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", true, 200, ""},
        {"empty body without a length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", true, 200, ""},
        {"empty body of a 204", "HTTP/1.1 204 No Content\r\n\r\n", true, 204, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SteadyFrames frames;
        HttpTestServer server;
        std::optional<test::CannedReplyServer> canned;
        if (!c.raw.empty()) canned.emplace(c.raw);
        CurlHttp http{frames.scheduler};
        test::TempDir dir;
        test::writeFile(dir.path() / "m1.jpg", old);

        HttpRequest r = get(canned ? canned->url() : server.url("/big"));
        r.replyTo = HttpRequest::ReplyTo::File;
        r.replyFile = (dir.path() / "m1.jpg").string();
        auto progress = std::make_shared<HttpProgress>();
        auto result = http.send(r, progress);
        ASSERT_TRUE(frames.runUntil([&] { return result.ready(); }));
        const HttpReply& reply = result.get();

        EXPECT_EQ(reply.ok, c.ok) << reply.error;
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, "") << "a reply to a file is not kept in memory";
        EXPECT_EQ(test::readFile(dir.path() / "m1.jpg"), c.file);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"m1.jpg"});
        EXPECT_TRUE(progress->done);
        if (!c.ok) {
            EXPECT_TRUE(reply.status != 200 || reply.transportError != 0) << "a failure says why";
        }
    }
}

std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xff);
    return bytes;
}

// How the scripted server serves one body, with or without ranges.
struct RangeServing {
    std::string etag = "\"v1\"";
    std::string lastModified;
    bool acceptRanges = true;
    bool honoursRange = true;
    std::size_t cutAt = 0;      // the first reply stops after this many bytes of its body; 0: never
    bool cutEvery = false;      // every reply does
    bool stalls = false;        // and then holds the connection instead of closing it
    std::size_t shiftBack = 0;  // a range answered from this many bytes before the one asked
    std::size_t shortBy = 0;    // a range answered up to this many bytes before the end
};

// Cut after `cutAt` bytes, and whatever `change` makes of it.
template <class Change>
RangeServing cutAt(std::size_t at, Change change) {
    RangeServing s;
    s.cutAt = at;
    change(s);
    return s;
}
RangeServing cutAt(std::size_t at) {
    return cutAt(at, [](RangeServing&) {});
}

ScriptedServer::Script serveBody(const std::string& body, RangeServing s) {
    return [body, s](ScriptedServer::Exchange& x) {
        const std::string asked = x.header("Range");
        const bool partial = s.honoursRange && asked.rfind("bytes=", 0) == 0;
        const std::size_t from = partial ? std::stoul(asked.substr(6)) - s.shiftBack : 0;
        const std::size_t to = body.size() - (partial ? s.shortBy : 0);
        std::string head = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
        head += "Content-Length: " + std::to_string(to - from) + "\r\n";
        if (partial)
            head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(to - 1) + "/" +
                    std::to_string(body.size()) + "\r\n";
        if (s.acceptRanges) head += "Accept-Ranges: bytes\r\n";
        if (!s.etag.empty()) head += "ETag: " + s.etag + "\r\n";
        if (!s.lastModified.empty()) head += "Last-Modified: " + s.lastModified + "\r\n";
        x.send(head + "\r\n");
        const std::string piece = body.substr(from, to - from);
        if (s.cutAt == 0 || (!s.cutEvery && x.index > 0) || s.cutAt >= piece.size()) {
            x.send(piece);
            return;
        }
        x.send(piece.substr(0, s.cutAt));
        if (s.stalls) x.hold();
    };
}

// A reply file cut short goes on from where it stopped where the first reply offered ranges, and
// ends byte for byte as served; otherwise, or when the server answers another range, it fails and
// leaves the old file alone.
TEST(CurlHttpReplyFile, ACutDownloadGoesOnFromWhereItStopped) {
    const std::string body = patterned(20000);
    const std::string date = "Wed, 21 Oct 2026 07:28:00 GMT";
    struct Case {
        const char* what;
        RangeServing serving;
        bool ok;
        std::size_t requests;  // that reached the server
        std::string range;     // Range and If-Range of the second request
        std::string ifRange;
        std::size_t cap = 0;  // the adapter's size cap; 0: its default
    };
    const Case cases[] = {
        {"cut, then resumed", cutAt(7000), true, 2, "bytes=7000-", "\"v1\""},
        {"stalled, then resumed", cutAt(7000, [](RangeServing& s) { s.stalls = true; }), true, 2, "bytes=7000-",
         "\"v1\""},
        {"a server that ignores the range starts over", cutAt(7000, [](RangeServing& s) { s.honoursRange = false; }),
         true, 2, "bytes=7000-", "\"v1\""},
        {"a weak entity tag gives way to the date",
         cutAt(7000,
               [&date](RangeServing& s) {
                   s.etag = "W/\"v1\"";
                   s.lastModified = date;
               }),
         true, 2, "bytes=7000-", date},
        {"without Accept-Ranges", cutAt(7000, [](RangeServing& s) { s.acceptRanges = false; }), false, 1, "", ""},
        {"without a validator", cutAt(7000, [](RangeServing& s) { s.etag.clear(); }), false, 1, "", ""},
        {"a range from elsewhere", cutAt(7000, [](RangeServing& s) { s.shiftBack = 1000; }), false, 2, "bytes=7000-",
         "\"v1\""},
        {"a range that ends short of the whole", cutAt(7000, [](RangeServing& s) { s.shortBy = 500; }), false, 2,
         "bytes=7000-", "\"v1\""},
        {"cut every time: five resumes, then it fails", cutAt(1000, [](RangeServing& s) { s.cutEvery = true; }), false,
         6, "bytes=1000-", "\"v1\""},
        // The whole announced beyond the cap: refused before a byte is taken, never asked again.
        {"the size cap holds over the whole file", cutAt(7000), false, 1, "", "", 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SteadyFrames frames;
        ScriptedServer server(serveBody(body, c.serving));
        CurlHttpOptions options;
        if (c.cap) options.maxReplyBytes = c.cap;
        CurlHttp http(frames.scheduler, options);
        test::TempDir dir;
        test::writeFile(dir.path() / "m1.jpg", "old medium");

        HttpRequest r = get(server.url("/m1.jpg"));
        r.replyTo = HttpRequest::ReplyTo::File;
        r.replyFile = (dir.path() / "m1.jpg").string();
        r.stallTimeoutMs = 1000;
        auto progress = std::make_shared<HttpProgress>();
        const HttpReply reply = test::fetch(frames, http, r, progress);

        EXPECT_EQ(reply.ok, c.ok) << reply.error;
        EXPECT_TRUE(test::readFile(dir.path() / "m1.jpg") == (c.ok ? body : "old medium"));
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"m1.jpg"});
        const std::vector<std::string> heads = server.heads();
        ASSERT_EQ(heads.size(), c.requests);
        if (c.requests > 1) {
            ScriptedServer::Exchange second;
            second.head = heads[1];
            EXPECT_EQ(second.header("Range"), c.range);
            EXPECT_EQ(second.header("If-Range"), c.ifRange);
        }
        if (c.ok) {
            EXPECT_EQ(reply.bodyBytes, body.size());
            EXPECT_EQ(progress->bytes, body.size());
            EXPECT_EQ(progress->total, static_cast<std::int64_t>(body.size()));
            EXPECT_DOUBLE_EQ(progress->fraction, 1.0);
        } else {
            EXPECT_NE(reply.transportError, 0);
        }
    }
}

// Before its body is written, a reply file needs room for its announced length (or the guess for
// an unannounced one) and the room kept; refused, nothing is written.
TEST(CurlHttpReplyFile, ABodyWithoutRoomIsRefusedBeforeAByteIsWritten) {
    constexpr std::uint64_t kHuge = std::uint64_t{1} << 62;
    const std::string unannounced = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(3000, 'u');
    const std::string empty = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* what;
        std::string raw;  // empty: the cpp-httplib server's /big (5000 bytes)
        std::uint64_t kept;
        std::uint64_t guess;
        bool ok;
        std::uint64_t needed;
    };
    const Case cases[] = {
        {"no check asked", "", 0, 0, true, 0},
        {"a reserve there is room for", "", 4096, 0, true, 0},
        {"more kept than any disk has", "", kHuge, 0, false, 5000 + kHuge},
        {"an unannounced length counts as the guess", unannounced, 0, kHuge, false, kHuge},
        {"the guess stands only for an unannounced length", "", 0, kHuge, true, 0},
        {"an empty body still needs the room kept", empty, kHuge, 0, false, kHuge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SteadyFrames frames;
        HttpTestServer server;
        std::optional<test::CannedReplyServer> canned;
        if (!c.raw.empty()) canned.emplace(c.raw);
        CurlHttp http{frames.scheduler};
        test::TempDir dir;
        test::writeFile(dir.path() / "m1.jpg", "old medium");

        HttpRequest r = get(canned ? canned->url() : server.url("/big"));
        r.replyTo = HttpRequest::ReplyTo::File;
        r.replyFile = (dir.path() / "m1.jpg").string();
        r.roomKept = c.kept;
        r.roomUnannounced = c.guess;
        const HttpReply reply = test::fetch(frames, http, r);

        EXPECT_EQ(reply.ok, c.ok) << reply.error;
        EXPECT_EQ(reply.noRoom, !c.ok);
        EXPECT_EQ(reply.neededBytes, c.needed);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"m1.jpg"});
        if (c.ok) continue;
        EXPECT_GT(reply.freeBytes, 0u);
        EXPECT_LT(reply.freeBytes, reply.neededBytes);
        EXPECT_EQ(reply.transportError, 23);
        EXPECT_EQ(test::readFile(dir.path() / "m1.jpg"), "old medium");
    }
}

}  // namespace
}  // namespace tolmo
