// Evidence upload and record post: the order of the requests, what each carries, the rewrite of
// the stored record, and what stays on the device when any step fails.
#include <gtest/gtest.h>

#include "core/records/json_text.h"
#include "unit/sync/sync_rig.h"

namespace tolmo::test {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// G1 is finished, from its link to the deletion of its photo, before G2's link is asked, and the
// post waits until both pending urls are replaced.
TEST(SyncUpload, TwoPendingEvidencesGoOneAfterTheOtherThenOnePost) {
    SyncRig rig;
    const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1", "photo?G2"}));
    const std::string photo1 = rig.addPhoto("G1", "first photo bytes");
    const std::string photo2 = rig.addPhoto("G2", "second photo");
    // What the device holds at each request, to see the rewrite and the deletion in between.
    std::vector<std::string> seen;
    // Writes the state down as text: " 1" or " -" for the first photo, "2" or "-" for the second,
    // then " G1 replaced" once the stored text no longer holds "photo?G1". So "link -2 G1
    // replaced" is a link request made with G1's photo gone, G2's still there and the record
    // rewritten.
    auto look = [&](const std::string& what) {
        seen.push_back(what + (rig.files.exists(photo1) ? " 1" : " -") + (rig.files.exists(photo2) ? "2" : "-") +
                       (rig.storedJson(record).find("photo?G1") == std::string::npos ? " G1 replaced" : ""));
    };
    // Copied before the handler is replaced and captured by value below: a replacement that called
    // rig.onLink itself would recurse without end.
    auto link = rig.onLink;
    rig.onLink = [&, link](const HttpRequest& r) {
        look("link");
        return link(r);
    };
    rig.onUpload = [&](const HttpRequest&) {
        look("upload");
        return FakeHttp::ok("");
    };
    rig.onPost = [&](const HttpRequest&) {
        look("post");
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    };
    rig.start();
    rig.run(0.5);

    EXPECT_EQ(rig.syncRequests(),
              (std::vector<std::string>{"POST " + linkUrl("G1"), "PUT " + uploadUrl("G1"), "POST " + linkUrl("G2"),
                                        "PUT " + uploadUrl("G2"), "POST " + kPostUrl}));
    // At "upload 12" nothing has changed yet, because the photo and its pending url must outlast
    // the upload until it is answered. Both have changed by the next request, so G2's link already
    // finds G1 settled.
    EXPECT_EQ(seen, (std::vector<std::string>{"link 12", "upload 12", "link -2 G1 replaced", "upload -2 G1 replaced",
                                              "post -- G1 replaced"}));
    const HttpRequest& post = rig.lastRequest(kPostUrl);
    // The body is the rewritten record text byte for byte. The process and revision stored beside
    // it travel in the address instead.
    EXPECT_EQ(post.body, stepRecord("S1", {platformUrl("G1"), platformUrl("G2")}));
    EXPECT_EQ(rig.storedJson(record), "<gone>");
    EXPECT_EQ(rig.area(), "idle");
}

TEST(SyncUpload, RequestsCarryWhatThePlatformExpects) {
    SyncRig rig;
    // stepRecord writes evidence_type "photo" for both evidences, so what sets the video apart
    // here is its "video?" url or its .mp4 file, not that field.
    rig.addRecord("a", stepRecord("S1", {"photo?G1", "video?V1"}));
    rig.addPhoto("G1", "jpeg");
    rig.files.put(evidencePath("V1", ".mp4"), "mp4 bytes");
    rig.start();
    rig.run(0.5);

    const Headers api = {
        {"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}, {"Authorization", kSyncToken}};
    // The photo goes as Base64 in the link request, encoded from the file while it is sent.
    const HttpRequest& photoLink = rig.lastRequest(linkUrl("G1"));
    EXPECT_EQ(photoLink.method, "POST");
    EXPECT_EQ(photoLink.headers, api);
    EXPECT_EQ(photoLink.bodyFile, rig.files.root() + "/evidences/G1.jpg");
    EXPECT_TRUE(photoLink.bodyFileBase64);
    // The body is the prefix, the file in Base64 and the suffix, joined into one JSON object: the
    // prefix leaves the content string open and the suffix closes it. For the bytes "jpeg" the
    // content ends in "base64,anBlZw==". Base64 has no quote or backslash, so nothing needs
    // escaping.
    EXPECT_EQ(photoLink.bodyPrefix, R"({"content":"data:image/jpg;base64,)");
    EXPECT_EQ(photoLink.bodySuffix, R"(","extension":"jpg"})");
    // A video only in the upload.
    const HttpRequest& videoLink = rig.lastRequest(linkUrl("V1"));
    EXPECT_EQ(videoLink.body, R"({"extension":"mp4"})");
    EXPECT_TRUE(videoLink.bodyFile.empty());
    EXPECT_EQ(videoLink.headers, api);

    for (const auto& [id, file] : {std::pair{"G1", "/evidences/G1.jpg"}, std::pair{"V1", "/evidences/V1.mp4"}}) {
        SCOPED_TRACE(id);
        const HttpRequest& put = rig.lastRequest(uploadUrl(id));
        EXPECT_EQ(put.method, "PUT");
        // The upload address is on another host than the platform's API, so the session token in
        // the API headers must not go along.
        EXPECT_TRUE(put.headers.empty());
        EXPECT_EQ(put.bodyFile, rig.files.root() + file);
        // The PUT sends the raw bytes of the file, for the photo too, although its link request
        // already carried them as Base64.
        EXPECT_FALSE(put.bodyFileBase64);
        EXPECT_FALSE(put.keepAlive);
        EXPECT_EQ(put.lane, HttpLane::Sync);
        EXPECT_EQ(put.connectTimeoutMs, 5000);
        EXPECT_EQ(put.stallTimeoutMs, 5000) << "5 s without a byte moving, never 5 s for the whole file";
        EXPECT_TRUE(put.noProxy);
    }
    // The start of the default link reply, logged as it was received.
    EXPECT_TRUE(rig.log.contains("retorno url: {\"result\":{\"type\":\"S\"}"));
    // The link requests above did carry the token in their Authorization header, so this checks
    // that logging them leaves it out.
    EXPECT_FALSE(rig.log.contains(kSyncToken));
}

TEST(SyncUpload, PendingEvidencesAroundAnUploadedOne) {
    SyncRig rig;
    // The ids asked for come from the pending urls ("photo?G3" gives G3), not from the evidences'
    // own ids, which stepRecord numbers ev1 to ev3.
    const std::string record =
        rig.addRecord("a", stepRecord("S1", {"photo?G1", "https://cdn.test/ev/old.jpg", "photo?G3"}));
    rig.addPhoto("G1", "1");
    rig.addPhoto("G3", "3");
    rig.start();
    rig.run(0.5);
    // The uploaded evidence in the middle gets no request and does not end the search for pending
    // ones: G3 behind it is still found.
    EXPECT_EQ(rig.syncRequests(),
              (std::vector<std::string>{"POST " + linkUrl("G1"), "PUT " + uploadUrl("G1"), "POST " + linkUrl("G3"),
                                        "PUT " + uploadUrl("G3"), "POST " + kPostUrl}));
    EXPECT_EQ(rig.lastRequest(kPostUrl).body,
              stepRecord("S1", {platformUrl("G1"), "https://cdn.test/ev/old.jpg", platformUrl("G3")}));
    EXPECT_EQ(rig.storedJson(record), "<gone>");
}

// A platform url that JSON must escape keeps the record valid JSON.
TEST(SyncUpload, ReplacedUrlIsWrittenAsJsonText) {
    SyncRig rig;
    const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1", "photo?G2"}));
    rig.addPhoto("G1", "1");
    rig.addPhoto("G2", "2");
    // G2's link is refused on purpose: the record then stays on the device with G1 already
    // replaced and can be read back. Had both succeeded, it would have been posted and removed.
    rig.onLink = [](const HttpRequest& r) {
        if (r.url.find("G2") != std::string::npos) return FakeHttp::ok(R"({"result":{"type":"E"}})");
        return FakeHttp::ok(
            R"({"result":{"type":"S"},"url":"https://cdn.test/a\"b\\c.jpg","url_upload":"https://up.test/1"})");
    };
    rig.start();
    rig.run(0.1);
    // The reply's JSON decodes to a"b\c.jpg. Put into the record unescaped, its quote would end
    // the url string early and this parse would fail.
    Result<Json> parsed = parseJson(rig.storedJson(record));
    ASSERT_TRUE(parsed.ok()) << rig.storedJson(record);
    EXPECT_EQ((*parsed)["logs_step"]["evidences"][0]["url"].get<std::string>(), R"(https://cdn.test/a"b\c.jpg)");
}

// Whatever step of an evidence fails, the record and that evidence stay as they were, the
// record is reported once (the pass ends) and nothing is posted. The first evidence, uploaded
// before, stays replaced.
TEST(SyncUpload, FailedSecondEvidenceKeepsItsFilesAndIsReportedOnce) {
    struct Case {
        const char* what;
        // Runs once the record and its three photos are stored and before the app starts, so a
        // case can replace a handler or take a file away.
        std::function<void(SyncRig&)> arm;
        const char* logLine;
    };
    // Makes an arm function that gives this reply to G2's link request and leaves the others to
    // the default handler. The reply is captured by value because the argument is gone by the time
    // a request comes.
    auto linkFor2 = [](HttpReply reply) {
        return [reply](SyncRig& rig) {
            auto link = rig.onLink;
            rig.onLink = [reply, link](const HttpRequest& r) {
                return r.url.find("G2") != std::string::npos ? reply : link(r);
            };
        };
    };
    // The same for the PUT. It can tell G2 by the address because the default link reply puts the
    // evidence id into the upload url.
    auto uploadFor2 = [](HttpReply reply) {
        return [reply](SyncRig& rig) {
            rig.onUpload = [reply](const HttpRequest& r) {
                return r.url.find("G2") != std::string::npos ? reply : FakeHttp::ok("");
            };
        };
    };
    // The cases follow an evidence's path: the link, the upload, the rewrite of the record, and
    // last a photo that is not there to send.
    const Case cases[] = {
        {"refused link", linkFor2(FakeHttp::ok(R"({"result":{"type":"E","description":"no"}})")),
         "Erro na geracao do link"},
        {"link reply not JSON", linkFor2(FakeHttp::ok("<html>busy</html>")), "Erro na geracao do link"},
        {"link without reply", linkFor2(FakeHttp::refused()), "Erro na geracao do link"},
        {"link without upload url", linkFor2(FakeHttp::ok(R"({"result":{"type":"S"},"url":"https://cdn.test/x"})")),
         "Erro na geracao do link"},
        {"upload error status", uploadFor2(FakeHttp::status(500, "oops")), "not uploaded"},
        {"upload without reply", uploadFor2(FakeHttp::refused()), "not uploaded"},
        {"upload timed out", uploadFor2([] {
             // A reply marked as timed out is logged as such, with the transport's own error text
             // behind it, as the expected log line shows.
             HttpReply r = FakeHttp::refused();
             r.timedOut = true;
             r.transportError = 28;
             r.error = "no progress for 30 s";
             return r;
         }()),
         "not uploaded: timed out: no progress for 30 s"},
        {"record not rewritten",
         [](SyncRig& rig) {
             // The store fills up during G2's upload, when G1's rewrite is already saved. The
             // upload itself succeeds, but G2's photo must stay because the record could not take
             // the new url.
             rig.onUpload = [&rig](const HttpRequest& r) {
                 if (r.url.find("G2") != std::string::npos) rig.files.setFull(true);
                 return FakeHttp::ok("");
             };
         },
         "not rewritten"},
        {"evidence file missing", [](SyncRig& rig) { rig.files.remove(evidencePath("G2", ".jpg")); },
         "no file to send"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncRig rig;
        const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1", "photo?G2", "photo?G3"}));
        const std::string photo1 = rig.addPhoto("G1", "1");
        const std::string photo2 = rig.addPhoto("G2", "2");
        const std::string photo3 = rig.addPhoto("G3", "3");
        c.arm(rig);
        // Taken after arming and before the start, so the check below can tell a photo that was
        // never there from one the pass deleted.
        const bool missing = !rig.files.exists(photo2);
        rig.start();
        rig.run(0.3);
        rig.files.setFull(false);

        // The first evidence is on the platform, the second and third wait with their files.
        EXPECT_EQ(rig.storedJson(record), stepRecord("S1", {platformUrl("G1"), "photo?G2", "photo?G3"}));
        EXPECT_FALSE(rig.files.exists(photo1));
        EXPECT_EQ(rig.files.exists(photo2), !missing);
        EXPECT_TRUE(rig.files.exists(photo3));
        // The first failure stops the record: G3 is not even asked for, and a record with pending
        // urls is not posted.
        for (const std::string& r : rig.syncRequests()) {
            EXPECT_EQ(r.find("G3"), std::string::npos) << r;
            EXPECT_EQ(r.find("synchronize_processes_log"), std::string::npos) << r;
        }
        // Reported once: the pass ended, and so did its automatic repetition.
        EXPECT_EQ(rig.area(), "failed");
        EXPECT_FALSE(rig.sync->running());
        EXPECT_TRUE(rig.log.contains(c.logLine));
    }
}

// The platform's address of an uploaded evidence may hold a query (a signed address): the record
// whose post was refused is posted again by the next pass as it stands, its evidence not sent again.
TEST(SyncUpload, AnUploadedEvidenceWhoseAddressHoldsAQueryIsNotSentAgain) {
    // Pending urls hold a "?" as well ("photo?G1"), so that mark alone must not make an address
    // count as pending.
    const std::string signedUrl = "https://cdn.test/ev/x.jpg?X-Amz-Signature=abc&X-Amz-Expires=600";
    SyncRig rig;
    const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1"}));
    const std::string photo = rig.addPhoto("G1", "1");
    rig.onLink = [&](const HttpRequest&) {
        return FakeHttp::ok(R"({"result":{"type":"S"},"url":")" + signedUrl + R"(","url_upload":")" + uploadUrl("G1") +
                            R"("})");
    };
    int posts = 0;
    // The first post is refused and later ones are accepted. No button is pressed, so the second
    // post comes from the pass repeating by itself.
    rig.onPost = [&](const HttpRequest&) {
        return FakeHttp::ok(++posts == 1 ? R"({"result":{"type":"E","description":"busy"}})"
                                         : R"({"result":{"type":"S"}})");
    };
    rig.start();
    rig.run(0.5);

    // One link and one PUT for two posts: the second pass reads the rewritten record and goes
    // straight to the post.
    EXPECT_EQ(rig.syncRequests(), (std::vector<std::string>{"POST " + linkUrl("G1"), "PUT " + uploadUrl("G1"),
                                                            "POST " + kPostUrl, "POST " + kPostUrl}));
    EXPECT_EQ(rig.lastRequest(kPostUrl).body, stepRecord("S1", {signedUrl}));
    EXPECT_EQ(rig.storedJson(record), "<gone>");
    EXPECT_FALSE(rig.files.exists(photo));
    // G1's photo was deleted after its upload, so taking the signed address for a pending one
    // would end in this log line.
    EXPECT_FALSE(rig.log.contains("has no file to send")) << rig.log.text();
    EXPECT_EQ(rig.area(), "idle");
}

// The next pass takes the record up where the failed one left it.
TEST(SyncUpload, RetryAfterAFailedUploadFinishesTheRecord) {
    SyncRig rig;
    const std::string record = rig.addRecord("a", stepRecord("S1", {"photo?G1", "photo?G2"}));
    rig.addPhoto("G1", "1");
    const std::string photo2 = rig.addPhoto("G2", "2");
    // Two failures use up the first pass and its automatic repetition. The third upload of G2,
    // after the click, is accepted.
    int failures = 0;
    rig.onUpload = [&](const HttpRequest& r) {
        if (r.url.find("G2") != std::string::npos && failures < 2) {
            ++failures;
            return FakeHttp::status(503);
        }
        return FakeHttp::ok("");
    };
    rig.start();
    rig.run(0.3);
    ASSERT_EQ(rig.area(), "failed");
    rig.run(1);
    ASSERT_TRUE(rig.node("btSync").click());
    rig.run(0.3);
    EXPECT_EQ(rig.area(), "idle");
    EXPECT_EQ(rig.storedJson(record), "<gone>");
    EXPECT_FALSE(rig.files.exists(photo2));
    // G1's address was stored by the first pass and is posted from there, two passes later.
    EXPECT_EQ(rig.lastRequest(kPostUrl).body, stepRecord("S1", {platformUrl("G1"), platformUrl("G2")}));
    // G1 was linked once only; G2 three times.
    int g1Links = 0;
    // The comparison binds tighter than +=, so each match adds 1.
    for (const std::string& r : rig.syncRequests()) g1Links += r == "POST " + linkUrl("G1");
    EXPECT_EQ(g1Links, 1);
}

}  // namespace
}  // namespace tolmo::test
