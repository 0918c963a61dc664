// The synchronisation pass of the home screen: when it starts, which records it posts at once, the
// progress bar, the automatic second pass, the error text with its retry tap, and the records it
// cannot read.
#include <gtest/gtest.h>

#include <functional>

#include "fakes/faulty_files.h"
#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

const char* kHeader = R"({"log_type":"header","id":"H1","content":{"type":"Header","processes_id":7}})";
const char* kStatus = R"({"log_type":"status","id":"T1","content":"Finished","paused_time":0})";
const char* kBegin = R"({"log_type":"step","id":"B1","logs_step":{"id":"B1","evidences":"","input_value":""}})";
const char* kEnd = R"({"log_type":"step","id":"E1","logs_step":{"id":"E1","evidences":"","input_value":""}})";

TEST(SyncPass, NothingStoredShowsIdleAndSendsNothing) {
    for (bool withFolder : {false, true}) {
        SCOPED_TRACE(withFolder ? "empty logs folder" : "no logs folder");
        SyncRig rig;
        if (withFolder) rig.files.createDirectory(kLogsDir);
        rig.start();
        rig.run(6);
        EXPECT_EQ(rig.area(), "idle");
        EXPECT_TRUE(rig.syncRequests().empty());
    }
}

TEST(SyncPass, OfflineSendsNothingUntilTheNetworkReturns) {
    SyncRig rig;
    const std::string path = rig.addRecord("a", kHeader, "Header");
    rig.reach.setOnline(false);
    rig.start();
    rig.run(11);
    EXPECT_TRUE(rig.syncRequests().empty());
    EXPECT_EQ(rig.area(), "idle");

    rig.reach.setOnline(true);
    rig.run(5.1);
    EXPECT_EQ(rig.syncRequests(), std::vector<std::string>{"POST " + kPostUrl});
    rig.run(0.1);
    EXPECT_EQ(rig.storedJson(path), "<gone>");
}

TEST(SyncPass, PostsLeaveAtOnceAndTheBarFollowsTheirReplies) {
    SyncRig rig;
    std::vector<std::string> paths;
    for (const char* name : {"a", "b", "c"}) paths.push_back(rig.addRecord(name, kHeader, "Header"));
    rig.http.hold(true);
    rig.start();
    // All three posts are out before any reply came back.
    EXPECT_EQ(rig.syncRequests().size(), 3u);
    EXPECT_EQ(rig.area(), "running");
    EXPECT_DOUBLE_EQ(rig.progress(), 0);

    for (int replied = 1; replied <= 3; ++replied) {
        // Skip the home screen's own requests held alongside.
        while (rig.http.held() > 0) {
            const std::size_t before = rig.files.filePaths().size();
            ASSERT_TRUE(rig.http.releaseNext());
            rig.step();
            if (rig.files.filePaths().size() < before) break;
        }
        EXPECT_NEAR(rig.progress(), replied / 3.0, 1e-6) << replied;
    }
    for (const std::string& p : paths) EXPECT_EQ(rig.storedJson(p), "<gone>");
    EXPECT_EQ(rig.area(), "idle");
}

TEST(SyncPass, RecordsWithoutPendingEvidenceArePostedDirectly) {
    struct Case {
        const char* what;
        std::string json;
        const char* label;
    };
    const Case cases[] = {
        {"header record", kHeader, "Header"},
        {"status record", kStatus, "Status"},
        {"begin record, evidences \"\"", kBegin, "Begin"},
        {"end record, evidences \"\"", kEnd, "End"},
        {"step without evidence", stepRecord("S0", {}), "Step"},
        {"step whose evidence is uploaded", stepRecord("S1", {"https://cdn.test/ev/old.jpg"}), "Step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        const std::string path = rig.addRecord("r", c.json, c.label);
        rig.start();
        rig.run(0.2);
        ASSERT_EQ(rig.syncRequests(), std::vector<std::string>{"POST " + kPostUrl});
        const HttpRequest& post = rig.lastRequest(kPostUrl);
        EXPECT_EQ(post.body, c.json);
        EXPECT_EQ(post.headers,
                  (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"},
                                                                    {"X-Requested-With", "XMLHttpRequest"},
                                                                    {"Authorization", kSyncToken}}));
        EXPECT_EQ(post.lane, HttpLane::Sync);
        EXPECT_GT(post.stallTimeoutMs, 0) << "a platform that never answers would keep the pass open";
        EXPECT_EQ(rig.storedJson(path), "<gone>");
        EXPECT_EQ(rig.area(), "idle");
    }
}

// One refused post among four: the second pass starts at once over the one left; refused again,
// the error text shows and a tap starts a pass that succeeds.
TEST(SyncPass, RefusedPostGetsASecondPassThenTheErrorTextAndItsTap) {
    SyncRig rig;
    for (const char* name : {"a", "b", "d"}) rig.addRecord(name, kHeader, "Header");
    const std::string refusedPath = rig.addRecord("c", R"({"log_type":"header","id":"REFUSED"})", "Header");
    int refusals = 0;
    rig.onPost = [&](const HttpRequest& r) {
        if (r.body.find("REFUSED") != std::string::npos && refusals < 2) {
            ++refusals;
            return FakeHttp::ok(R"({"result":{"type":"E","description":"Em manutenção"}})");
        }
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    };
    rig.start();
    rig.run(0.1);
    // Four posts, then the automatic pass over the one left.
    ASSERT_EQ(rig.syncRequests().size(), 5u);
    EXPECT_EQ(rig.syncRequests().back(), "POST " + kPostUrl);
    EXPECT_EQ(rig.lastRequest(kPostUrl).body, R"({"log_type":"header","id":"REFUSED"})");
    rig.run(0.1);
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(rig.area(), "failed");
    EXPECT_NE(rig.storedJson(refusedPath), "<gone>");
    EXPECT_EQ(rig.node("textSyncError").text, "Error synchronizing processes. Click to try again.");

    // The error stays while the device stays online: no pass starts by itself.
    rig.run(11);
    EXPECT_EQ(rig.syncRequests().size(), 5u);

    EXPECT_TRUE(rig.node("btSync").click());
    EXPECT_EQ(rig.area(), "running");
    // A second tap during the pass starts nothing more.
    rig.node("btSync").click();
    rig.run(0.1);
    EXPECT_EQ(rig.syncRequests().size(), 6u);
    EXPECT_EQ(rig.storedJson(refusedPath), "<gone>");
    EXPECT_EQ(rig.area(), "idle");
}

// After a tap, the pass may be repeated once more at once before the error text shows again.
TEST(SyncPass, TapRestoresTheAutomaticSecondPass) {
    SyncRig rig;
    rig.addRecord("a", kHeader, "Header");
    rig.onPost = [](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"E"}})"); };
    rig.start();
    rig.run(0.2);
    ASSERT_EQ(rig.syncRequests().size(), 2u);
    ASSERT_EQ(rig.area(), "failed");
    rig.run(1);
    ASSERT_TRUE(rig.node("btSync").click());
    rig.run(0.2);
    EXPECT_EQ(rig.syncRequests().size(), 4u);
    EXPECT_EQ(rig.area(), "failed");
}

// A record file that is not a record is moved aside, unchanged, into "/logs-damaged" (kept there,
// never sent); the others are sent and the pass ends idle. One already there of the same name stays.
TEST(SyncPass, ARecordFileThatIsNoRecordIsMovedAsideAndThePassEndsIdle) {
    struct Case {
        const char* what;
        std::string bytes;  // the file's bytes; empty: a record whose JSON is `json`
        std::string json;
    };
    const Case cases[] = {
        {"damaged record file", std::string("\x00\x01\x00\x00\x00garbage", 12), {}},
        {"record JSON that does not parse", {}, "{not json"},
        {"record JSON that is no object", {}, R"(["log_type","step","?"])"},
        {"record file above the size cap", std::string(kMaxRecordFileBytes + 1, 'x'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        const std::string good = rig.addRecord("a", kHeader, "Header");
        std::string bad;
        if (c.bytes.empty()) {
            bad = rig.addRecord("b", c.json, "Header");
        } else {
            bad = std::string(kLogsDir) + "/b.kro";
            rig.files.put(bad, c.bytes);
        }
        const auto before = rig.files.get(bad);
        rig.files.put(std::string(kDamagedLogsDir) + "/b.kro", "set aside before");
        rig.start();
        rig.run(0.3);

        EXPECT_EQ(rig.syncRequests(), std::vector<std::string>{"POST " + kPostUrl});
        EXPECT_EQ(rig.storedJson(good), "<gone>");
        EXPECT_FALSE(rig.files.exists(bad));
        EXPECT_EQ(rig.files.get(std::string(kDamagedLogsDir) + "/b-2.kro"), before);
        EXPECT_EQ(rig.files.get(std::string(kDamagedLogsDir) + "/b.kro"), Bytes{"set aside before"});
        EXPECT_EQ(rig.area(), "idle");
        EXPECT_FALSE(rig.sync->running());
        EXPECT_TRUE(rig.log.contains("b.kro cannot be sent")) << rig.log.text();
        EXPECT_TRUE(rig.log.contains("moved to /logs-damaged/b-2.kro")) << rig.log.text();

        // Nothing is left for a later pass: a tap or the network's return sends nothing more.
        rig.reach.setOnline(false);
        rig.run(5);
        rig.reach.setOnline(true);
        rig.run(5);
        EXPECT_EQ(rig.syncRequests().size(), 1u);
        EXPECT_EQ(rig.files.get(std::string(kDamagedLogsDir) + "/b-2.kro"), before);
    }
}

// A record file whose read fails may be readable later: it stays for the automatic second pass,
// and only when that read fails too is it set aside. Where it cannot be moved, it stays in place
// and the pass fails as before.
TEST(SyncPass, ARecordFileWhoseReadFailsIsSetAsideOnlyWhenItFailsTwice) {
    struct Case {
        const char* what;
        std::function<void(FaultyFiles&)> arm;
        std::vector<std::string> posts;  // ids posted, in order
        bool setAside;
        const char* area;
    };
    const Case cases[] = {
        {"one failed read",
         [](FaultyFiles& f) { f.failOnPaths(FaultyFiles::Op::Read, "b.kro", 1); },
         {"A", "B"},
         false,
         "idle"},
        {"every read fails",
         [](FaultyFiles& f) { f.failOnPaths(FaultyFiles::Op::Read, "b.kro"); },
         {"A"},
         true,
         "idle"},
        {"the move fails",
         [](FaultyFiles& f) {
             f.failOnPaths(FaultyFiles::Op::Read, "b.kro");
             f.failOnPaths(FaultyFiles::Op::Rename, "b.kro");
         },
         {"A"},
         false,
         "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        FaultyFiles faulty(rig.files);
        rig.ports.files = &faulty;
        rig.addRecord("a", R"({"log_type":"header","id":"A"})", "Header");
        const std::string bad = rig.addRecord("b", R"({"log_type":"header","id":"B"})", "Header");
        const auto before = rig.files.get(bad);
        c.arm(faulty);
        rig.start();
        rig.run(0.5);

        std::vector<std::string> posted;
        for (const HttpRequest& r : rig.http.requests())
            if (r.url == kPostUrl) posted.push_back(r.body.substr(r.body.find("\"id\":\"") + 6, 1));
        EXPECT_EQ(posted, c.posts);
        EXPECT_EQ(rig.files.get(std::string(kDamagedLogsDir) + "/b.kro").has_value(), c.setAside);
        if (c.posts.size() == 1) {
            EXPECT_EQ(rig.files.get(c.setAside ? std::string(kDamagedLogsDir) + "/b.kro" : bad), before);
        }
        EXPECT_EQ(rig.area(), c.area);
    }
}

// The record refused in the first pass is gone when the second lists the folder: it ends idle.
TEST(SyncPass, SecondPassWithoutRecordsEndsIdle) {
    SyncRig rig;
    const std::string path = rig.addRecord("a", kHeader, "Header");
    rig.onPost = [&](const HttpRequest&) {
        rig.files.remove(path);
        return FakeHttp::ok(R"({"result":{"type":"E"}})");
    };
    rig.start();
    rig.run(0.3);
    EXPECT_EQ(rig.syncRequests().size(), 1u);
    EXPECT_EQ(rig.area(), "idle");
    EXPECT_FALSE(rig.sync->running());
}

// While the device stays online a record written after a pass waits for the network to drop and
// return; a drop in the middle of a pass starts no second one alongside it.
TEST(SyncPass, OnePassPerReturnOfTheNetwork) {
    SyncRig rig;
    rig.addRecord("a", kHeader, "Header");
    rig.start();
    rig.run(1);
    ASSERT_EQ(rig.syncRequests().size(), 1u);
    const std::string later = rig.addRecord("b", kHeader, "Header");
    rig.run(11);
    EXPECT_EQ(rig.syncRequests().size(), 1u);
    EXPECT_NE(rig.storedJson(later), "<gone>");

    rig.reach.setOnline(false);
    rig.run(5);
    rig.reach.setOnline(true);
    rig.http.hold(true);
    rig.run(5);
    EXPECT_EQ(rig.syncRequests().size(), 2u);
    EXPECT_EQ(rig.area(), "running");
    // Down and up again while the post is in flight: the same pass shows, no new one starts.
    rig.reach.setOnline(false);
    rig.run(5);
    EXPECT_EQ(rig.area(), "idle");
    rig.reach.setOnline(true);
    rig.run(5);
    EXPECT_EQ(rig.area(), "running");
    EXPECT_EQ(rig.syncRequests().size(), 2u);
    rig.http.hold(false);
    rig.http.releaseAll();
    rig.run(0.1);
    EXPECT_EQ(rig.storedJson(later), "<gone>");
    EXPECT_EQ(rig.area(), "idle");
}

// An accepted record is deleted off the frame thread. Until that is done, no later pass (the
// automatic second one, a tap) posts it again, and a delete finishing after the screen is gone
// changes nothing.
TEST(SyncPass, AcceptedRecordWhoseDeleteIsQueuedIsNotPostedAgain) {
    SyncRig rig;
    std::vector<std::string> accepted;
    for (const char* id : {"A", "B", "D"})
        accepted.push_back(rig.addRecord(id, R"({"log_type":"header","id":")" + std::string(id) + R"("})", "Header"));
    const std::string refusedPath = rig.addRecord("c", R"({"log_type":"header","id":"REFUSED"})", "Header");
    int refusals = 0;
    rig.onPost = [&](const HttpRequest& r) {
        if (r.body.find("REFUSED") != std::string::npos && refusals < 2) {
            ++refusals;
            return FakeHttp::ok(R"({"result":{"type":"E","description":"Em manutenção"}})");
        }
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    };
    const auto posts = [&](const std::string& id) {
        int n = 0;
        for (const HttpRequest& r : rig.http.requests())
            if (r.url == kPostUrl && r.body.find(R"("id":")" + id + R"(")") != std::string::npos) ++n;
        return n;
    };
    rig.files.holdRemovals(true);
    rig.start();
    rig.run(2);
    EXPECT_EQ(refusals, 2) << "the automatic second pass ran";
    EXPECT_EQ(rig.area(), "failed");
    EXPECT_EQ(rig.files.heldRemovals(), 3u);
    for (const std::string& path : accepted) EXPECT_EQ(rig.storedJson(path), "<gone>") << path;

    EXPECT_TRUE(rig.node("btSync").click());
    rig.run(0.2);
    EXPECT_EQ(rig.area(), "idle");
    EXPECT_EQ(rig.files.heldRemovals(), 4u);
    for (const char* id : {"A", "B", "D"}) EXPECT_EQ(posts(id), 1) << id;
    EXPECT_EQ(posts("REFUSED"), 3);

    rig.app->addScreen("Away", [](App& a) { return std::make_unique<Screen>("Away", a.scheduler()); });
    rig.app->start("Away");
    rig.run(0.1);
    rig.files.releaseRemovals();
    rig.run(0.1);
    EXPECT_TRUE(rig.files.listFiles(kLogsDir).empty());
    EXPECT_EQ(rig.storedJson(refusedPath), "<gone>");
}

// Thousands of stored records are listed over several frames, and every one is posted.
TEST(SyncPass, ManyRecordsArePostedOverSeveralFrames) {
    SyncRig rig;
    for (int i = 0; i < 200; ++i) rig.addRecord("r" + std::to_string(1000 + i), kHeader, "Header");
    rig.http.hold(true);
    rig.start();
    const std::size_t firstFrame = rig.syncRequests().size();
    EXPECT_GT(firstFrame, 0u);
    EXPECT_LT(firstFrame, 200u);
    rig.run(1);
    EXPECT_EQ(rig.syncRequests().size(), 200u);
    rig.http.hold(false);
    rig.http.releaseAll();
    rig.run(0.2);
    EXPECT_TRUE(rig.files.listFiles(kLogsDir).empty());
    EXPECT_EQ(rig.area(), "idle");
}

// Posts unanswered stay within a bound however many records wait: the pass reads the next ones
// as replies come back, and still posts every one.
TEST(SyncPass, PostsInFlightStayBoundedUntilRepliesComeBack) {
    SyncRig rig;
    for (int i = 0; i < 700; ++i) rig.addRecord("r" + std::to_string(1000 + i), kHeader, "Header");
    rig.http.hold(true);
    rig.start();
    rig.run(2);
    EXPECT_EQ(rig.syncRequests().size(), 256u);

    for (int i = 0; i < 100; ++i) rig.http.releaseNext();
    rig.run(0.5);
    const std::size_t answered = 700 - rig.files.listFiles(kLogsDir).size();
    EXPECT_GE(answered, 90u);
    EXPECT_EQ(rig.syncRequests().size(), 256 + answered) << "as many new posts as replies came back";

    rig.http.hold(false);
    rig.http.releaseAll();
    rig.run(2);
    EXPECT_EQ(rig.syncRequests().size(), 700u);
    EXPECT_TRUE(rig.files.listFiles(kLogsDir).empty());
    EXPECT_EQ(rig.area(), "idle");
}

}  // namespace
}  // namespace tolmo::test
