// What the sync area tells beside its states: the offline sign, "all sent" with the time of the
// last pass that left nothing (kept for the next home screen), the reason of a failed pass, and the
// busy sign while a link request is awaited.
#include <gtest/gtest.h>

#include <functional>

#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

const char* kHeader = R"({"log_type":"header","id":"H1","content":{"type":"Header","processes_id":7}})";
const char* kReasons[] = {"reasonOffline", "reasonNoAnswer",        "reasonRefused", "reasonUnclear",
                          "reasonRecord",  "reasonEvidenceMissing", "reasonUpload"};

// The reason elements that show, by name.
std::vector<std::string> reasonsShown(SyncRig& rig) {
    std::vector<std::string> out;
    for (const char* name : kReasons)
        if (rig.node(name).active) out.push_back(name);
    return out;
}

TEST(SyncStatus, AFailedPassSaysWhyInTheSessionsLanguage) {
    struct Case {
        const char* what;
        std::function<void(SyncRig&)> arm;
        const char* reason;
        const char* refusal;  // the platform's words shown with a refusal, "" for none
    };
    const Case cases[] = {
        {"post refused with a description",
         [](SyncRig& rig) {
             rig.addRecord("a", kHeader, "Header");
             rig.onPost = [](const HttpRequest&) {
                 return FakeHttp::ok(R"({"result":{"type":"E","description":"Em manutenção"}})");
             };
         },
         "reasonRefused", "Em manutenção"},
        {"post refused without one",
         [](SyncRig& rig) {
             rig.addRecord("a", kHeader, "Header");
             rig.onPost = [](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"E"}})"); };
         },
         "reasonRefused", ""},
        {"post without reply",
         [](SyncRig& rig) {
             rig.addRecord("a", kHeader, "Header");
             rig.onPost = [](const HttpRequest&) { return FakeHttp::refused(); };
         },
         "reasonNoAnswer", ""},
        {"post reply not JSON",
         [](SyncRig& rig) {
             rig.addRecord("a", kHeader, "Header");
             rig.onPost = [](const HttpRequest&) { return FakeHttp::ok("<html>busy</html>"); };
         },
         "reasonUnclear", ""},
        {"evidence file missing", [](SyncRig& rig) { rig.addRecord("a", stepRecord("S1", {"photo?G1"})); },
         "reasonEvidenceMissing", ""},
        {"upload failed",
         [](SyncRig& rig) {
             rig.addRecord("a", stepRecord("S1", {"photo?G1"}));
             rig.addPhoto("G1", "jpeg bytes");
             rig.onUpload = [](const HttpRequest&) { return FakeHttp::status(500, "oops"); };
         },
         "reasonUpload", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        c.arm(rig);
        rig.start();
        rig.run(0.3);
        ASSERT_EQ(rig.area(), "failed");
        EXPECT_EQ(reasonsShown(rig), std::vector<std::string>{c.reason});
        EXPECT_EQ(rig.node("syncRefusal").active, *c.refusal != '\0');
        EXPECT_EQ(rig.node("syncRefusal").text, c.refusal);
        EXPECT_FALSE(rig.node("syncDone").active);
        // The reason's label is set with the home screen's texts; the error text stays as it was.
        EXPECT_FALSE(rig.node(c.reason).text.empty());
        EXPECT_EQ(rig.node("textSyncError").text, "Error synchronizing processes. Click to try again.");
    }
}

// A pass that fails for want of an answer while the network went away says so, not "no answer",
// and the offline sign shows at once; the pass on the network's return hides the reason.
TEST(SyncStatus, NoAnswerWhileOfflineIsTheNetwork) {
    SyncRig rig;
    const std::string path = rig.addRecord("a", kHeader, "Header");
    rig.onPost = [&rig](const HttpRequest&) {
        rig.reach.setOnline(false);
        return FakeHttp::refused();
    };
    rig.start();
    rig.run(0.3);
    ASSERT_EQ(rig.area(), "failed");
    EXPECT_EQ(reasonsShown(rig), std::vector<std::string>{"reasonOffline"});
    EXPECT_TRUE(rig.node("offlineSign").active);

    rig.run(5);
    rig.reach.setOnline(true);
    rig.onPost = [](const HttpRequest&) { return FakeHttp::ok(R"({"result":{"type":"S"}})"); };
    rig.run(5.3);
    EXPECT_FALSE(rig.node("offlineSign").active);
    EXPECT_EQ(rig.storedJson(path), "<gone>");
    EXPECT_EQ(rig.area(), "idle");
    EXPECT_FALSE(rig.node("error").active);
}

TEST(SyncStatus, TheOfflineSignFollowsTheNetwork) {
    SyncRig rig;
    rig.reach.setOnline(false);
    rig.start();
    EXPECT_TRUE(rig.node("offlineSign").active);
    EXPECT_FALSE(rig.node("offlineSign").text.empty());
    rig.reach.setOnline(true);
    rig.run(5.1);
    EXPECT_FALSE(rig.node("offlineSign").active);
    rig.reach.setOnline(false);
    rig.run(5.1);
    EXPECT_TRUE(rig.node("offlineSign").active);
}

// "All sent" shows with the time of the pass that left nothing, in the session's date form, beside
// a count of 0, and shows again on the next home screen with that time, not the time the screen opened.
TEST(SyncStatus, AllSentShowsWhenAndIsKeptForTheNextHomeScreen) {
    SyncRig rig;
    rig.wall.set(2027, 1, 3, 9, 5, 42);
    rig.start();
    rig.run(0.3);
    EXPECT_FALSE(rig.node("syncDone").active) << "nothing was ever sent";

    rig.addRecord("a", kHeader, "Header");
    rig.addRecord("b", kHeader, "Header");
    rig.http.hold(true);
    rig.reach.setOnline(false);
    rig.run(5.1);
    rig.reach.setOnline(true);
    rig.run(5.1);
    EXPECT_EQ(rig.area(), "running");
    EXPECT_FALSE(rig.node("syncDone").active);
    EXPECT_EQ(rig.node("textPendingEntry").text, "Records on this device: 2");
    rig.wall.set(2027, 1, 3, 14, 7, 59);
    rig.http.hold(false);
    while (rig.http.held() > 0) rig.http.releaseNext();
    rig.run(0.3);
    ASSERT_EQ(rig.area(), "idle");
    EXPECT_TRUE(rig.node("syncDone").active);
    EXPECT_EQ(rig.node("syncDoneTime").text, "03/01/2027 14:07");
    EXPECT_EQ(rig.node("textSyncDone").text, "All sent");
    // The count says so at once, not at its next periodic refresh.
    EXPECT_EQ(rig.node("textPendingEntry").text, "Records on this device: 0");

    rig.wall.set(2027, 1, 4, 8, 0, 0);
    rig.start();
    rig.run(0.3);
    EXPECT_TRUE(rig.node("syncDone").active);
    EXPECT_EQ(rig.node("syncDoneTime").text, "03/01/2027 14:07");

    // Records waiting: "all sent" no longer holds while they go.
    rig.addRecord("c", kHeader, "Header");
    rig.http.hold(true);
    rig.start();
    EXPECT_EQ(rig.area(), "running");
    EXPECT_FALSE(rig.node("syncDone").active);
}

TEST(SyncStatus, TheBusySignShowsWhileALinkRequestIsAwaited) {
    SyncRig rig;
    const std::string path = rig.addRecord("a", stepRecord("S1", {"photo?G1"}));
    rig.addPhoto("G1", "jpeg bytes");
    rig.http.hold(true);
    rig.start();
    rig.run(0.1);
    EXPECT_TRUE(rig.node("syncBusy").active);
    // Replies in order (the home screen's own ones among them) until the link's is in.
    while (rig.node("syncBusy").active && rig.http.releaseNext()) rig.step();
    EXPECT_FALSE(rig.node("syncBusy").active);
    EXPECT_EQ(rig.area(), "running");
    rig.http.hold(false);
    while (rig.http.releaseNext()) rig.step();
    rig.run(0.3);
    EXPECT_EQ(rig.storedJson(path), "<gone>");
    EXPECT_FALSE(rig.node("syncBusy").active);
}

}  // namespace
}  // namespace tolmo::test
