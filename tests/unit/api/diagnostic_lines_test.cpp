// The diagnostic line of a request that did not succeed says what happened: no reply (a time-out,
// a failed transfer), the platform's refusal with its words, a reply nobody could read, an HTTP
// error; never a status that reads as a success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_rig.h"

namespace tolmo::test {
namespace {

// status tells how far the exchange got: 0 when not even the head arrived, 200 when the head came
// and the body then stalled.
HttpReply timedOut(int status) {
    HttpReply r;
    r.status = status;
    r.transportError = 28;
    r.error = "Operation timed out after 5000 milliseconds with 0 bytes received";
    r.timedOut = true;
    return r;
}

// Starts from the fake's refused connection and replaces only the words, so the line has to quote
// this reply's own error.
HttpReply failed() {
    HttpReply r = FakeHttp::refused();
    r.error = "Recv failure: Connection reset by peer";
    return r;
}

// One reply with the pieces its line must hold, all of them, and the pieces it must not hold. An
// empty list checks nothing on that side.
struct Case {
    const char* what;
    HttpReply reply;
    std::vector<std::string> says;
    std::vector<std::string> never;
};

// Plain, case-sensitive substring checks. Each is an EXPECT, so one run reports every piece that
// is wrong, with the case's name and the whole line.
void expectLine(const std::string& line, const Case& c) {
    for (const std::string& s : c.says) EXPECT_NE(line.find(s), std::string::npos) << c.what << ": " << line;
    for (const std::string& s : c.never) EXPECT_EQ(line.find(s), std::string::npos) << c.what << ": " << line;
}

// The refusal's description holds a JSON line break, which must come out as a space so that one
// request stays one line. With no head received, the word "status" itself is banned, since a
// status of 0 would tell the reader nothing.
TEST(DiagnosticLines, AnApiRequestSaysWhatHappened) {
    const std::string refusal = R"({"result":{"type":"E","description":"Em manutenção\nvolte depois"}})";
    const Case cases[] = {
        {"a time-out", timedOut(0), {"no reply", "timed out"}, {"status", "unidentified", "refused"}},
        {"a time-out after the head", timedOut(200), {"no reply", "timed out", "after HTTP status 200"}, {"refused"}},
        {"a failed transfer", failed(), {"no reply", "transfer failed: Recv failure"}, {"status", "unidentified"}},
        {"an \"E\" reply",
         FakeHttp::ok(refusal),
         {"refused by the platform", "\"E\" reply", "\"Em manutenção volte depois\"", "HTTP status 200"},
         {"refused (status", "\n"}},
        {"an \"E\" reply under an error status",
         FakeHttp::status(503, refusal),
         {"refused by the platform", "HTTP status 503"},
         {}},
        {"an expired session",
         FakeHttp::ok(R"({"result":{"type":"E","description":"Invalid Session"}})"),
         {"session expired", "\"E\" reply"},
         {"refused (status"}},
        {"a page", FakeHttp::status(502, "<html>bad gateway</html>"), {"unidentified reply", "HTTP status 502"}, {}},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps its log at exactly one line.
        ClientRig rig;
        rig.http.reply(std::string(kBase) + "/processes/7", c.reply);
        ASSERT_TRUE(rig.await(rig.client.get("/processes/7")).has_value()) << c.what;
        ASSERT_EQ(rig.log.lines().size(), 1u) << c.what << ": " << rig.log.text();
        expectLine(rig.log.lines().front(), c);
    }
}

// The 5000 characters come from the server, so the quote has to be cut: the whole line, words
// around it included, stays under 400.
TEST(DiagnosticLines, ALongDescriptionIsQuotedShort) {
    ClientRig rig;
    const std::string words(5000, 'x');
    rig.http.replyOk(std::string(kBase) + "/a", R"({"result":{"type":"E","description":")" + words + "\"}}");
    ASSERT_TRUE(rig.await(rig.client.get("/a")).has_value());
    ASSERT_EQ(rig.log.lines().size(), 1u);
    EXPECT_LT(rig.log.lines().front().size(), 400u) << rig.log.lines().front();
}

TEST(DiagnosticLines, AFailedMediaTransferSaysWhy) {
    HttpReply cut = FakeHttp::ok("part");
    // The reply keeps its status of 200 while the transfer is marked as failed, the one case here
    // where the status alone would read as a success.
    cut.ok = false;
    cut.transportError = 18;
    cut.error = "transfer closed with 100 bytes remaining to read";
    const Case cases[] = {
        {"a time-out", timedOut(0), {"timed out"}, {"status"}},
        {"a failed transfer", failed(), {"transfer failed: Recv failure"}, {"status"}},
        {"an error status", FakeHttp::status(404), {"HTTP status 404"}, {"timed out"}},
        {"cut short after the head", cut, {"cut short after HTTP status 200", "100 bytes remaining"}, {}},
    };
    for (const Case& c : cases) {
        ClientRig rig;
        rig.http.reply("https://media.test/a.mp4", c.reply);
        const auto got = rig.await(rig.client.media("https://media.test/a.mp4"));
        ASSERT_TRUE(got.has_value()) << c.what;
        ASSERT_FALSE(got->ok) << c.what;
        // The text given to callers and the line in the log are held to the same expectations.
        expectLine(failureText(*got), c);
        ASSERT_EQ(rig.log.lines().size(), 1u) << c.what;
        expectLine(rig.log.lines().front(), c);
    }
}

}  // namespace
}  // namespace tolmo::test
