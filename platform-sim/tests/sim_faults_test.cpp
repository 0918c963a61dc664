// The fault switch and the request log: each kind of fault for the next N matching requests,
// then the usual reply; the requests as counted and timed per path; tokens never printed.
#include "sim_process.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace tolmo::sim::test {
namespace {

// Starts a platform process for each test, arms faults through its admin path, sends requests with
// cpp-httplib or libcurl, and compares the replies with what was armed. Many tests then read the
// request log to see how the platform itself counted them. A fault is used up by the requests it
// matches, so the order of the requests inside a test is part of what it checks.
const std::string kTarget = "/processes/42?process_type_id=1&active=1";

// Returns the HTTP status, or -1 when no response came, so a comparison with 200 or 400 fails
// cleanly either way. The fault may be one object or an array of them. No token is sent: the admin
// paths answer without one.
int addFaults(const SimProcess& sim, const Json& fault, std::string* error = nullptr) {
    auto res = sim.client().Post("/__admin/faults", fault.dump(), "application/json");
    if (!res) return -1;
    if (error) *error = Json::parse(res->body, nullptr, false).value("error", "");
    return res->status;
}

// The is_object test must come before the lookups, since indexing an array or a discarded value by
// name throws. A missing member merely reads as null and compares unequal.
bool isUsualReply(const httplib::Result& res) {
    if (!res || res->status != 200) return false;
    auto reply = Json::parse(res->body, nullptr, false);
    return reply.is_object() && reply["result"]["type"] == "S" && reply["process"]["id"] == 42;
}

struct FaultCase {
    const char* name;
    Json fault;  // without "path" and "count"
    // took spans the whole request, from before it is sent until its reply is read or it fails.
    std::function<void(const httplib::Result& res, std::chrono::milliseconds took)> check;
};

}  // namespace

// One process serves all cases in turn. Each case arms its fault for two requests and sends three,
// so a fault that lasted too long would spoil the third reply, and one that ended early the second
// check.
TEST(SimFaults, EachKindAnswersTheNextRequestsThenTheUsualReplyReturns) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // Builds a checker for a reply in the usual result envelope; an empty description leaves the
    // text unchecked. The inner lambda captures by copy because it outlives these parameters.
    auto envelope = [](int status, std::string type, std::string description) {
        return [=](const httplib::Result& res, std::chrono::milliseconds) {
            // A failed ASSERT leaves only this checker, not the test, but that is enough to keep
            // the lines below from using a missing response.
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, status);
            auto reply = Json::parse(res->body, nullptr, false);
            EXPECT_EQ(reply["result"]["type"], type) << res->body;
            if (!description.empty()) {
                EXPECT_EQ(reply["result"]["description"], description);
            }
        };
    };
    const std::vector<FaultCase> cases = {
        {"refuse with a description",
         {{"kind", "refuse"}, {"description", "Servidor em manutenção"}},
         envelope(200, "E", "Servidor em manutenção")},
        {"invalid session", {{"kind", "invalid_session"}}, envelope(401, "E", "Invalid Session")},
        {"a body that is not JSON",
         {{"kind", "not_json"}},
         [](const httplib::Result& res, auto) {
             ASSERT_TRUE(res);
             // Parsing without exceptions marks invalid text as discarded. The next check rules
             // out an empty body, which would be discarded as well.
             EXPECT_TRUE(Json::parse(res->body, nullptr, false).is_discarded()) << res->body;
             EXPECT_FALSE(res->body.empty());
         }},
        {"a body of our choice",
         {{"kind", "not_json"}, {"body", "[]"}, {"status", 200}},
         [](const httplib::Result& res, auto) { EXPECT_EQ(res->body, "[]"); }},
        {"a JSON reply of our choice",
         {{"kind", "reply"}, {"body", R"({"result":{"type":"S"},"total_records":3,"processes":[]})"}},
         [](const httplib::Result& res, auto) {
             ASSERT_TRUE(res);
             EXPECT_EQ(res->status, 200);
             EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
             EXPECT_EQ(Json::parse(res->body)["total_records"], 3);
         }},
        {"an error status over the usual reply",
         {{"kind", "status"}, {"status", 503}},
         [](const httplib::Result& res, auto) {
             ASSERT_TRUE(res);
             EXPECT_EQ(res->status, 503);
             // Only the status is replaced: the process is still in the body, so a client that
             // ignores the status would take this for a success.
             EXPECT_EQ(Json::parse(res->body)["process"]["id"], 42);
         }},
        {"an error status with a refusal",
         {{"kind", "status"}, {"status", 500}, {"description", "Erro interno"}},
         envelope(500, "E", "Erro interno")},
        {"a delay",
         {{"kind", "delay"}, {"delay_ms", 300}},
         [](const httplib::Result& res, std::chrono::milliseconds took) {
             EXPECT_TRUE(isUsualReply(res));
             // The times are checked from below only, so a slow machine cannot fail the test.
             EXPECT_GE(took.count(), 300);
         }},
        {"a delayed refusal",
         {{"kind", "refuse"}, {"delay_ms", 200}},
         [&](const httplib::Result& res, std::chrono::milliseconds took) {
             // Calls the envelope checker directly to add a time check to it; the capture by
             // reference holds because envelope lives as long as cases does.
             envelope(200, "E", "Refused by the fault switch")(res, took);
             EXPECT_GE(took.count(), 200);
         }},
        {"a dropped connection",
         {{"kind", "drop"}},
         [](const httplib::Result& res, auto) {
             // A Result is false when no response came at all, which sets a broken connection
             // apart from an error status.
             EXPECT_FALSE(res);
             EXPECT_NE(res.error(), httplib::Error::Success);
         }},
        {"a latency",
         {{"kind", "shape"}, {"delay_ms", 300}},
         [](const httplib::Result& res, std::chrono::milliseconds took) {
             EXPECT_TRUE(isUsualReply(res));
             EXPECT_GE(took.count(), 300);
         }},
        {"a slow reply",  // about 1.1 kB at 2 kB/s
         {{"kind", "shape"}, {"rate", 2000}},
         [](const httplib::Result& res, std::chrono::milliseconds took) {
             EXPECT_TRUE(isUsualReply(res));
             // The whole reply takes about 550 ms at this rate, so 300 leaves room for a burst at
             // the start.
             EXPECT_GE(took.count(), 300);
         }},
        {"a slow refusal",
         {{"kind", "refuse"}, {"rate", 1000}},
         [&](const httplib::Result& res, std::chrono::milliseconds took) {
             envelope(200, "E", "Refused by the fault switch")(res, took);
             // 30 ms at 1000 bytes a second is worth 30 bytes, and the description alone has 27,
             // so the bound holds for the whole envelope with room to spare.
             EXPECT_GE(took.count(), 30);
         }},
        {"a stall for a while",
         {{"kind", "stall"}, {"stall_ms", 200}},
         [](const httplib::Result& res, std::chrono::milliseconds took) {
             // After the stall the connection is dropped without a reply, so the request fails,
             // but not before the stall time has passed.
             EXPECT_FALSE(res);
             EXPECT_GE(took.count(), 200);
         }},
        {"a reply cut short",
         {{"kind", "cut"}, {"cut_at", 100}},
         [](const httplib::Result& res, auto) { EXPECT_FALSE(res); }},
    };
    auto c = sim.client(kToken);
    for (const auto& kind : cases) {
        SCOPED_TRACE(kind.name);
        // Copied because the cases are const and the path and count are added here.
        Json fault = kind.fault;
        fault["path"] = "/processes/42";
        fault["count"] = 2;
        ASSERT_EQ(addFaults(sim, fault), 200);
        for (int i = 0; i < 2; ++i) {
            auto start = std::chrono::steady_clock::now();
            auto res = c.Get(kTarget);
            // The cast rounds down, so a count of 300 means that 300 ms have really passed.
            auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            kind.check(res, took);
        }
        // The third request finds the fault used up.
        EXPECT_TRUE(isUsualReply(c.Get(kTarget)));
    }
    Json log = getJson(sim, "/__admin/requests?path=/processes/42", "");
    // Fifteen cases of three requests make 45. Requests that were dropped or stalled are logged
    // too, and a client that silently sent one again would push the total over.
    ASSERT_EQ(log["total"], cases.size() * 3);
    // The log is oldest first: entries 0 and 1 are the faulted requests of the first case, entry 2
    // its usual reply, logged with an empty fault.
    EXPECT_EQ(log["requests"][0]["fault"], "refuse");
    EXPECT_EQ(log["requests"][2]["fault"], "");
}

// libcurl, as the module's HTTP adapter uses it: one handle, so the second request goes over the
// kept-alive connection of the first. A cut there must fail the transfer, not be sent again.
TEST(SimFaults, ADroppedConnectionFailsTheTransferAlsoWhenTheConnectionWasReused) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // Without a count the fault holds for one request.
    ASSERT_EQ(addFaults(sim, {{"kind", "drop"}, {"path", "/global/pictograms"}}), 200);
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string header = "Authorization: " + kToken;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Returning the full size tells libcurl that the data was taken; anything less would fail the
    // transfer by itself. The plus turns the lambda into a plain function pointer, which a
    // variadic call needs.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    // url may go out of scope after the call because libcurl copies the string.
    auto get = [&](const std::string& target) {
        std::string url = sim.base() + target;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        return curl_easy_perform(curl);
    };
    // Opens the connection that the next request reuses; its path does not match the fault, so the
    // fault stays armed.
    EXPECT_EQ(get("/global/assets?name=pump"), CURLE_OK);
    EXPECT_NE(get("/global/pictograms?x"), CURLE_OK);
    // The fault is spent, so the same handle recovers on a new connection.
    EXPECT_EQ(get("/global/pictograms?x"), CURLE_OK);
    // libcurl does not copy the header list, so it is freed only after the last transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    Json log = getJson(sim, "/__admin/requests?path=/global/pictograms", "");
    EXPECT_EQ(log["total"], 2);  // the cut request was not sent again
}

// A fault answers before the request's body is read; on a kept-alive connection the unread body
// must not be taken for the next request.
TEST(SimFaults, AFaultedRequestWithABodyClosesTheConnection) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    const std::string link = "/processes/41/revisions/6/logs/L1/evidences/E1";
    ASSERT_EQ(addFaults(sim, {{"kind", "refuse"}, {"path", link}}), 200);
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string header = "Authorization: " + kToken;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps only the address of this buffer, so it must outlive both transfers and is
    // emptied before each.
    std::string reply;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, size * n);
            return size * n;
        });
    // The 40000 characters are valid Base64 for 30000 bytes, so without the fault the link request
    // succeeds. CURLOPT_POSTFIELDS does not copy either: body has to stay alive and unchanged
    // through both rounds.
    const std::string body =
        R"({"content":"data:image/jpg;base64,)" + std::string(40000, 'A') + R"(","extension":"jpg"})";
    const std::string url = sim.base() + link;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    long status[2] = {};
    std::string replies[2];
    // The same request twice on one handle: the first meets the fault, the second must reach the
    // real handler with its whole body.
    for (int i = 0; i < 2; ++i) {
        reply.clear();
        // Checked in both rounds: the refusal too must arrive as a complete reply, although its
        // request's body was not read.
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status[i]);
        replies[i] = reply;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    EXPECT_EQ(Json::parse(replies[0], nullptr, false)["result"]["type"], "E") << replies[0];
    // Had leftover bytes of the first body been read as a request, this one would not get its 200.
    EXPECT_EQ(status[1], 200) << replies[1];
    EXPECT_EQ(Json::parse(replies[1], nullptr, false)["result"]["type"], "S") << replies[1];
}

TEST(SimFaults, MatchByPathGlobMethodAndQueryInTheOrderGiven) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // The first two faults share a glob and differ only in their description, which shows which of
    // them answered.
    ASSERT_EQ(
        addFaults(sim, Json::array({
                           {{"kind", "refuse"}, {"path", "/processes/*/revisions/*/steps"}, {"description", "one"}},
                           {{"kind", "refuse"}, {"path", "/processes/*/revisions/*/steps"}, {"description", "two"}},
                           {{"kind", "refuse"}, {"path", "/processes/42"}, {"query", "process_type_id=1"}},
                           {{"kind", "refuse"}, {"path", "*"}, {"method", "POST"}, {"description", "posts"}},
                       })),
        200);
    auto faults = getJson(sim, "/__admin/faults", "")["faults"];
    ASSERT_EQ(faults.size(), 4u);
    // The default count, seen from the outside.
    EXPECT_EQ(faults[0]["remaining"], 1);

    // Gives the text of the result: "OK" for a usual reply, otherwise the description of the fault
    // that took the request.
    auto description = [&](const std::string& target) {
        return getJson(sim, target, kToken)["result"].value("description", "");
    };
    // No fault matches this path, so nothing is used up.
    EXPECT_EQ(description("/processes/42/revisions/8/diagram"), "OK");
    EXPECT_EQ(description("/processes/42/revisions/8/steps"), "one");
    // Another process, but the same glob: "one" was spent by the request before, so the second
    // fault answers. The next request finds both spent.
    EXPECT_EQ(description("/processes/43/revisions/9/steps"), "two");
    EXPECT_EQ(description("/processes/42/revisions/8/steps"), "OK");
    // The path matches and the query does not, so the fault stays armed for the next line.
    EXPECT_EQ(description("/processes/42?process_type_id=2"), "OK");
    EXPECT_EQ(description("/processes/42?process_type_id=1"), "Refused by the fault switch");
    EXPECT_EQ(description("/processes/42?process_type_id=1"), "OK");
    // The "*" fault is still armed because all requests so far were GETs, and the method has to
    // match. An empty object would be accepted as a record, so the description can only come from
    // the fault.
    auto posted =
        sim.client(kToken).Post("/processes/42/revisions/8/synchronize_processes_log", "{}", "application/json");
    EXPECT_EQ(Json::parse(posted->body)["result"]["description"], "posts");

    ASSERT_EQ(addFaults(sim, {{"kind", "drop"}, {"path", "*"}, {"count", 5}}), 200);
    // The armed "*" fault does not catch the admin request that removes it. Were any of its five
    // drops left, the request below would get no reply.
    ASSERT_EQ(sim.client().Delete("/__admin/faults")->status, 200);
    EXPECT_EQ(description("/global/pictograms?x"), "OK");
}

TEST(SimFaults, RefusesAFaultItCannotApply) {
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    // Each message is only a part of the expected error text. Some cases lie right on a bound: a
    // count of 0, a rate of 0 and a cut_at_fraction of 1 are already refused.
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"kind", "explode"}, {"path", "/x"}}, "\"kind\" must be one of"},
        {{{"kind", "refuse"}}, "\"path\" must be a path"},
        {{{"kind", "refuse"}, {"path", "processes"}}, "\"path\" must be a path"},
        {{{"kind", "refuse"}, {"path", "/x"}, {"count", 0}}, "\"count\" must be an integer from 1"},
        {{{"kind", "status"}, {"path", "/x"}, {"status", 99}}, "\"status\" must be an integer from 100"},
        {{{"kind", "delay"}, {"path", "/x"}}, "a delay needs \"delay_ms\""},
        {{{"kind", "refuse"}, {"path", "/x"}, {"description", 5}}, "\"description\" must be a text"},
        {{{"kind", "refuse"}, {"path", "/x"}, {"count", -2}}, "or -1 for every matching request"},
        {{{"kind", "shape"}, {"path", "/x"}}, "a shape needs \"rate\" or \"delay_ms\""},
        {{{"kind", "shape"}, {"path", "/x"}, {"rate", 0}}, "\"rate\" must be an integer from 1"},
        {{{"kind", "shape"}, {"path", "/x"}, {"rate", 1000}, {"stall_ms", 5}}, "\"stall_ms\" belongs to a stall"},
        {{{"kind", "refuse"}, {"path", "/x"}, {"stall_after", 5}}, "\"stall_after\" belongs to a stall"},
        {{{"kind", "stall"}, {"path", "/x"}, {"rate", 1000}}, "\"rate\" belongs to the kinds that answer"},
        {{{"kind", "drop"}, {"path", "/x"}, {"rate", 1000}}, "\"rate\" belongs to the kinds that answer"},
        {{{"kind", "stall"}, {"path", "/x"}, {"stall_after", -1}}, "\"stall_after\" must be an integer from 0"},
        {{{"kind", "delay"}, {"path", "/x"}, {"delay_ms", 5}, {"cut_at", 5}}, "\"cut_at\" belongs to a cut"},
        {{{"kind", "cut"}, {"path", "/x"}, {"cut_at", 5}, {"cut_at_fraction", 0.5}}, "not both"},
        {{{"kind", "cut"}, {"path", "/x"}, {"cut_at_fraction", 1}}, "\"cut_at_fraction\" must be a number from 0"},
        {{{"kind", "cut"}, {"path", "/x"}, {"cut_at_fraction", "half"}}, "\"cut_at_fraction\" must be a number"},
        {Json::array({{{"kind", "refuse"}, {"path", "/x"}}, {{"kind", "nope"}, {"path", "/x"}}}), "\"kind\""},
    };
    for (const auto& [fault, message] : cases) {
        SCOPED_TRACE(fault.dump());
        std::string error;
        EXPECT_EQ(addFaults(sim, fault, &error), 400);
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // Text that does not parse is refused with the same status as a fault with a bad member.
    EXPECT_EQ(sim.client().Post("/__admin/faults", "{", "application/json")->status, 400);
    // A list with one bad fault adds none of them.
    EXPECT_EQ(getJson(sim, "/__admin/faults", "")["faults"].size(), 0u);
}

TEST(SimFaults, AStopEndsADelayAtOnce) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    ASSERT_EQ(addFaults(sim, {{"kind", "delay"}, {"path", "/global/pictograms"}, {"delay_ms", 600000}}), 200);
    // The request needs a thread of its own because it blocks in the delay; its result does not
    // matter here.
    std::thread waiting([&] { sim.client(kToken).Get("/global/pictograms?x"); });
    // A fault leaves the list once its last request has taken it, so an empty list means that the
    // request is in its delay. Stopping earlier could miss the delay and prove nothing.
    while (getJson(sim, "/__admin/faults", "")["faults"].size() != 0u)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sim.stop(), 0);  // well before the ten minutes: stop() kills it after ten seconds
    // Only after the stop, which ends the request; joining first would wait out the ten minutes.
    waiting.join();
}

TEST(SimRequestLog, CountsAndTimesTheRequestsOfEachPath) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    const std::string poll = R"(/remote_assistant/users/7/calling?role="requester","specialist","guest")";
    auto c = sim.client(kToken);
    // The client would otherwise percent-encode the quotes, and the logged query would differ from
    // the one compared below.
    c.set_url_encode(false);
    for (int i = 0; i < 3; ++i) {
        c.Get(poll);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The same path with a refused token and another query: it counts with the three polls.
    sim.client("wrong").Get("/remote_assistant/users/7/calling?role=x");
    sim.client().Get("/media/42/epi1.jpg");
    getJson(sim, "/__admin/received", "");  // admin requests are not logged

    Json all = getJson(sim, "/__admin/requests", "");
    // Three polls, one refused poll and one medium; the admin request in between adds nothing.
    EXPECT_EQ(all["total"], 5);
    // Counted by path without the query, so the refused poll makes it four.
    EXPECT_EQ(all["counts"]["/remote_assistant/users/7/calling"], 4);
    EXPECT_EQ(all["counts"]["/media/42/epi1.jpg"], 1);

    Json polls = getJson(sim, "/__admin/requests?path=/remote_assistant/*", "");
    ASSERT_EQ(polls["requests"].size(), 4u);
    const Json& r = polls["requests"];
    EXPECT_EQ(r[0]["query"], R"(role="requester","specialist","guest")");
    EXPECT_EQ(r[0]["auth"], "ok");
    EXPECT_EQ(r[0]["reply"], "S");
    EXPECT_EQ(r[3]["auth"], "refused");
    EXPECT_EQ(r[3]["status"], 401);
    // Compares only the three polls with each other; the sleep after each one puts at least 200 ms
    // between them.
    for (int i = 1; i < 3; ++i) EXPECT_GE(r[i]["at_ms"].get<double>() - r[i - 1]["at_ms"].get<double>(), 200.0);
    // The medium was asked for without a token and needs none, which is logged as "-" and not as
    // missing.
    EXPECT_EQ(all["requests"][4]["auth"], "-");

    ASSERT_EQ(sim.client().Delete("/__admin/requests")->status, 200);
    // Still 0 although this is itself a request after the clearing: admin paths stay out of the
    // log.
    EXPECT_EQ(getJson(sim, "/__admin/requests", "")["total"], 0);
}

TEST(SimRequestLog, PrintsALinePerRequestWithTheTokenMasked) {
    // Thirty characters, so the masked form checked below is its first four and the length.
    const std::string wrong = "wrong-but-long-token-987654321";
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    getJson(sim, "/processes/42?process_type_id=1&active=1", kToken);
    getJson(sim, "/processes/42?process_type_id=1&active=1", wrong);
    getJson(sim, "/processes/42?process_type_id=1&active=1", "");
    // The process is ended before its output is read, so that the lines of all three requests can
    // be expected there.
    sim.stop();
    // Both streams together, so the checks for absence cover a token printed to either.
    std::string out = sim.out() + sim.err();
    // The three requests differ only in their token, one line for each outcome: accepted, refused
    // and missing.
    EXPECT_NE(out.find("GET /processes/42?process_type_id=1&active=1 -> 200 S auth=ok"), std::string::npos) << out;
    EXPECT_NE(out.find("-> 401 E auth=refused(wron…(30 chars))"), std::string::npos) << out;
    EXPECT_NE(out.find("-> 401 E auth=missing"), std::string::npos) << out;
    // An accepted token must not appear either, not only the refused one.
    EXPECT_EQ(out.find(kToken), std::string::npos);
    EXPECT_EQ(out.find(wrong), std::string::npos);
    EXPECT_EQ(out.find("0123456789"), std::string::npos);
}

}  // namespace tolmo::sim::test
