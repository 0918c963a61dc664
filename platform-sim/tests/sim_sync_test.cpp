// The log and evidence upload: links, uploads and record posts are kept in the SQLite file, listed
// on the admin path, and refused where the platform would refuse them.
#include "sim_process.h"

#include <gtest/gtest.h>

namespace tolmo::sim::test {
namespace {

// Ends in a slash so that a test appends its evidence id. The tests take process 42 with revision
// 8 as a known pair, while 77 and 99 serve as unknown ids.
const std::string kEvidence = "/processes/42/revisions/8/logs/LOG-1/evidences/";
const std::string kRecordPost = "/processes/42/revisions/8/synchronize_processes_log";

// Without a reply the status is -1 and the result a null Json, whose lookups yield null, so the
// caller's expectation fails without a crash. A body that is not JSON gives a discarded value,
// since parse is told not to throw.
Json post(const SimProcess& sim, const std::string& target, const std::string& body, int* status = nullptr) {
    auto res = sim.client(kToken).Post(target, body, "application/json");
    if (status) *status = res ? res->status : -1;
    return res ? Json::parse(res->body, nullptr, false) : Json();
}

}  // namespace

// The first run hands out links, takes two uploads and a record, and stops. The second starts on
// the same file, so what it lists must have come from the database.
TEST(SimSync, KeepsEvidenceAndRecordsInItsDatabaseAcrossRestarts) {
    TempDir dir;
    const std::string db = (dir.path() / "received.db").string();
    // The length comes from the array, because a string built from the bare pointer would end at
    // the \x00 inside the photo. The space after \x02 matters too: without it the e of "end" would
    // join the hex escape.
    static constexpr char kPhoto[] = "\xff\xd8\xff\xe0 photo bytes \x00\x01\x02 end";
    const std::string photo(kPhoto, sizeof kPhoto - 1);
    const std::string video = std::string("....ftypisom") + std::string(20000, 'v');
    std::string record;
    {
        SimProcess sim({"--token", kToken, "--db", db});
        ASSERT_TRUE(sim.started());
        Json link = post(sim, kEvidence + "EV-PHOTO",
                         R"({"content":"data:image/jpg;base64,)" + base64(photo) + R"(","extension":"jpg"})");
        ASSERT_EQ(link["result"]["type"], "S") << link.dump();
        std::string photoUrl = link["url"];
        std::string photoUpload = link["url_upload"];
        // rfind with position 0 asks whether the text starts with the base; the requests below cut
        // off that many characters to get a path.
        ASSERT_EQ(photoUpload.rfind(sim.base() + "/uploads/", 0), 0u);
        ASSERT_EQ(photoUrl.rfind(sim.base() + "/evidences/", 0), 0u);

        auto plain = sim.client();                                              // the upload carries no headers
        // The photo already sent in the link's content does not count as an upload, so the address
        // answers 404 until the PUT.
        EXPECT_EQ(plain.Get(photoUrl.substr(sim.base().size()))->status, 404);  // nothing uploaded yet
        EXPECT_EQ(plain.Put(photoUpload.substr(sim.base().size()), photo, "application/octet-stream")->status, 200);
        auto served = plain.Get(photoUrl.substr(sim.base().size()));
        EXPECT_EQ(served->body, photo);
        EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");

        // No content is sent for the video, which is why its content_size is expected to be 0
        // after the restart while its upload_size is 20012.
        Json videoLink = post(sim, kEvidence + "EV-VIDEO", R"({"extension":"mp4"})");
        ASSERT_EQ(videoLink["result"]["type"], "S");
        std::string videoUpload = videoLink["url_upload"];
        EXPECT_EQ(plain.Put(videoUpload.substr(sim.base().size()), video, "video/mp4")->status, 200);

        // Doubled braces around one pair make an object, and two such objects side by side make
        // the evidences array. The text is dumped once and kept, as the listing must return the
        // same characters.
        record = Json{{"log_type", "LogSteps"},
                      {"id", "LOG-1"},
                      {"logs_step", {{"evidences", {{{"url", photoUrl}}, {{"url", videoLink["url"]}}}}}}}
                     .dump();
        Json accepted = post(sim, kRecordPost, record);
        EXPECT_EQ(accepted["result"]["type"], "S");
        EXPECT_EQ(sim.stop(), 0);
    }
    SimProcess again({"--token", kToken, "--db", db});
    ASSERT_TRUE(again.started());
    Json received = getJson(again, "/__admin/received", "");
    ASSERT_EQ(received["logs"].size(), 1u);
    EXPECT_EQ(received["logs"][0]["body"], record);
    EXPECT_EQ(received["logs"][0]["accepted"], true);
    EXPECT_EQ(received["logs"][0]["log_type"], "LogSteps");
    // Taken from the record's own id field; the path of the post names the process and revision
    // but no log.
    EXPECT_EQ(received["logs"][0]["log_id"], "LOG-1");
    EXPECT_EQ(received["logs"][0]["process_id"], 42);
    EXPECT_EQ(received["logs"][0]["revision_id"], 8);
    ASSERT_EQ(received["evidences"].size(), 2u);
    const Json& p = received["evidences"][0];
    EXPECT_EQ(p["evidence_id"], "EV-PHOTO");
    EXPECT_EQ(p["log_id"], "LOG-1");
    EXPECT_EQ(p["content_size"], photo.size());  // the Base64 copy of the link body...
    EXPECT_EQ(p["upload_size"], photo.size());   // ...and the upload hold the same photo
    EXPECT_EQ(p["content_matches_upload"], true);
    const Json& v = received["evidences"][1];
    EXPECT_EQ(v["extension"], "mp4");
    EXPECT_EQ(v["content_size"], 0);
    EXPECT_EQ(v["upload_size"], video.size());
    // The evidence is still served after the restart, at the address the new run reports.
    std::string url = v["url"];
    EXPECT_EQ(again.client().Get(url.substr(again.base().size()))->body, video);
}

struct RefusalCase {
    const char* name;
    std::string target;
    std::string body;
    int status;
    std::string description;
};

TEST(SimSync, RefusesWhatThePlatformWouldNotTake) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // A row breaks one thing, so that the description shows which check refused it: the evidence
    // rows with an unknown process or revision send the mp4 body accepted above, and the 422 rows
    // go to process 42 and revision 8. The two photo rows fail differently, by a missing prefix
    // and by characters outside Base64, yet expect the same text.
    const std::vector<RefusalCase> cases = {
        {"evidence of an unknown process", "/processes/99/revisions/8/logs/L/evidences/E", R"({"extension":"mp4"})",
         404, "Process 99 not found"},
        {"evidence of an unknown revision", "/processes/42/revisions/99/logs/L/evidences/E", R"({"extension":"mp4"})",
         404, "Revision 99 not found in process 42"},
        {"evidence without a body", kEvidence + "E", "", 422, "The evidence request has no body"},
        {"evidence body not JSON", kEvidence + "E", "extension=mp4", 422, "The evidence request is not a JSON object"},
        {"photo without its data prefix", kEvidence + "E",
         R"({"content":")" + base64("abc") + R"(","extension":"jpg"})", 422,
         "The photo's content is not a jpg data address in Base64"},
        {"photo content not Base64", kEvidence + "E", R"({"content":"data:image/jpg;base64,@@@@","extension":"jpg"})",
         422, "The photo's content is not a jpg data address in Base64"},
        {"another extension", kEvidence + "E", R"({"extension":"png"})", 422, "Unknown evidence extension \"png\""},
        {"record not JSON", kRecordPost, "{\"log_type\":", 422, "The log record is not a JSON object"},
        {"record of an unknown process", "/processes/77/revisions/8/synchronize_processes_log", "{}", 404,
         "Process 77 not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int status = 0;
        Json reply = post(sim, c.target, c.body, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reply["result"]["type"], "E");
        EXPECT_EQ(reply["result"]["description"], c.description);
    }
    auto plain = sim.client();
    EXPECT_EQ(plain.Put("/uploads/0123456789abcdef", "bytes", "application/octet-stream")->status, 404);
    EXPECT_EQ(plain.Get("/evidences/0123456789abcdef.jpg")->status, 404);

    Json received = getJson(sim, "/__admin/received", "");
    EXPECT_EQ(received["evidences"].size(), 0u);
    // Refused records are kept too, marked as such.
    ASSERT_EQ(received["logs"].size(), 2u);
    // The first entry is the broken JSON, the earlier of the two record posts, and its body comes
    // back as sent although it cannot be parsed.
    EXPECT_EQ(received["logs"][0]["accepted"], false);
    EXPECT_EQ(received["logs"][0]["body"], "{\"log_type\":");
}

}  // namespace tolmo::sim::test

namespace tolmo::sim::test {

// A record accepted whose reply is lost: stored once, the client's transfer fails, and the same
// record sent again is counted as a repeat by its id.
TEST(SimSync, ALostReplyKeepsTheRecordAndItsRepeatIsCounted) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // The star stands where the process id goes, so the path covers process 42. The fault must
    // cost just one reply, because the next post to that path has to get its S.
    const std::string loseReply = R"({"kind":"lose_reply","path":"/processes/*/synchronize_processes_log"})";
    auto fault = sim.client().Post("/__admin/faults", loseReply, "application/json");
    ASSERT_TRUE(fault && fault->status == 200) << (fault ? fault->body : std::string("no reply"));
    const std::string record = R"({"log_type":"header","id":"H-9"})";
    auto lost = sim.client(kToken).Post(kRecordPost, record, "application/json");
    // The loss may show as no response, another status or a stub of a body. Ten bytes is too short
    // for even {"result":{"type":"S"}}, which has 23.
    EXPECT_TRUE(!lost || lost->status != 200 || lost->body.size() < 10) << "a reply arrived";
    Json got = getJson(sim, "/__admin/received", "");
    ASSERT_EQ(got["logs"].size(), 1u);
    EXPECT_TRUE(got["logs"][0]["accepted"].get<bool>());
    EXPECT_EQ(got["repeats"], 0);

    int status = 0;
    // The same bytes as the lost post are accepted and stored again, so the three logs below are
    // H-9 twice and H-10 once, with one repeat.
    EXPECT_EQ(post(sim, kRecordPost, record, &status)["result"]["type"], "S");
    post(sim, kRecordPost, R"({"log_type":"header","id":"H-10"})");
    got = getJson(sim, "/__admin/received", "");
    EXPECT_EQ(got["logs"].size(), 3u);
    EXPECT_EQ(got["repeats"], 1);

    // Every record of a run carries the run's id: its status and its step records are not repeats
    // of its header or of each other, only the same step record sent again is.
    post(sim, kRecordPost, R"({"log_type":"status","id":"H-10"})");
    post(sim, kRecordPost, R"({"log_type":"step","id":"H-10","logs_step":{"id":"S-1"}})");
    post(sim, kRecordPost, R"({"log_type":"step","id":"H-10","logs_step":{"id":"S-2"}})");
    got = getJson(sim, "/__admin/received", "");
    EXPECT_EQ(got["repeats"], 1);
    // This second S-2 joins the H-9 header as the second repeat. The seven logs are the three from
    // before, a status, S-1 and S-2 twice.
    post(sim, kRecordPost, R"({"log_type":"step","id":"H-10","logs_step":{"id":"S-2"}})");
    got = getJson(sim, "/__admin/received", "");
    EXPECT_EQ(got["logs"].size(), 7u);
    EXPECT_EQ(got["repeats"], 2);
}

}  // namespace tolmo::sim::test
