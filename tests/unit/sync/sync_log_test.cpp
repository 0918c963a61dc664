// What the synchronisation writes to the diagnostic log about the platform's replies.
#include <gtest/gtest.h>

#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

// The link reply is quoted whole, but a reply that echoes the session token never puts it in a
// line: the platform's own text is not trusted to leave it out.
TEST(SyncLog, TheQuotedLinkReplyNeverCarriesTheToken) {
    for (const bool accepted : {true, false}) {
        SyncRig rig;
        rig.addRecord("a", stepRecord("S1", {"photo?G1"}));
        rig.addPhoto("G1", "1");
        rig.onLink = [accepted](const HttpRequest&) {
            const std::string echoed = std::string(R"("echo":")") + kSyncToken + R"(")";
            return FakeHttp::ok(accepted ? R"({"result":{"type":"S"},"url":"https://cdn.test/G1.jpg",)"
                                           R"("url_upload":"https://up.test/G1",)" +
                                               echoed + "}"
                                         : R"({"result":{"type":"E","description":"no"},)" + echoed + "}");
        };
        rig.start();
        rig.run(0.5);
        EXPECT_TRUE(rig.log.contains("retorno url: {\"result\"")) << accepted;
        EXPECT_FALSE(rig.log.contains(kSyncToken)) << rig.log.text();
    }
}

// A platform url stored in a record may carry the token (a signed address, say): the record is
// posted as it is, refused or not, and no line about it carries the token.
TEST(SyncLog, LinesAboutARecordWhoseUrlCarriesTheTokenNeverCarryIt) {
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        SyncRig rig;
        const std::string json = stepRecord("S1", {std::string("https://cdn.test/G1.jpg?sig=") + kSyncToken});
        rig.addRecord("a", json);
        rig.onPost = [accepted](const HttpRequest&) {
            return FakeHttp::ok(accepted ? R"({"result":{"type":"S"}})" : R"({"result":{"type":"E"}})");
        };
        rig.start();
        rig.run(0.5);
        EXPECT_EQ(rig.lastRequest(kPostUrl).body, json);
        EXPECT_FALSE(rig.log.contains("has no file to send")) << rig.log.text();
        EXPECT_FALSE(rig.log.contains(kSyncToken)) << rig.log.text();
    }
}

}  // namespace
}  // namespace tolmo::test

namespace tolmo::test {
namespace {

// A long link reply is quoted by its start only, however much of it there is.
TEST(SyncLog, ALongLinkReplyIsQuotedByItsStart) {
    SyncRig rig;
    rig.addRecord("a", stepRecord("S1", {"photo?G1"}));
    rig.addPhoto("G1", "1");
    const std::string reply =
        R"({"result":{"type":"S"},"url":"https://cdn.test/G1.jpg","url_upload":"https://up.test/G1",)"
        R"("pad":")" +
        std::string(40000, 'p') + "\"}";
    rig.onLink = [&reply](const HttpRequest&) { return FakeHttp::ok(reply); };
    rig.start();
    rig.run(0.5);
    std::string line;
    for (const std::string& l : rig.log.lines())
        if (l.rfind("retorno url: ", 0) == 0) line = l;
    EXPECT_EQ(line.rfind("retorno url: {\"result\":{\"type\":\"S\"}", 0), 0u) << line;
    EXPECT_LT(line.size(), 300u);
    EXPECT_NE(line.find("(" + std::to_string(reply.size()) + " bytes)"), std::string::npos) << line;
}

}  // namespace
}  // namespace tolmo::test
