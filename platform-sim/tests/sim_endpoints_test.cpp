// The platform's endpoints against the demo data set: the token check, the lookups and lists as
// the module reads them, and the media behind every address the replies carry.
#include "sim_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace tolmo::sim::test {
namespace {

// Given to the server as a second --token, to show that several tokens can be valid at the same
// time.
const std::string kOtherToken = "second-token-abcdefghij";
// Compared with the whole body as text, so key order, spacing and the code being a string all
// count.
const std::string kInvalidSession = R"({"result":{"type":"E","code":"401","description":"Invalid Session"}})";

// Binary mode keeps the bytes unchanged for the comparison with a reply. A file that cannot be
// opened gives an empty string.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the order and the duplicates, so an address that several replies carry is fetched once for
// each. Empty strings are left out because they name no file.
void collectAddresses(const Json& value, std::vector<std::string>& out) {
    if (value.is_array())
        for (const auto& e : value) collectAddresses(e, out);
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if ((it.key() == "url" || it.key() == "photo_url") && it->is_string()) {
            if (!it->get<std::string>().empty()) out.push_back(it->get<std::string>());
        } else {
            collectAddresses(*it, out);
        }
    }
}

// Keeps the order of the list, so comparing the result with an expected vector checks the order as
// well as the members.
std::vector<int> ids(const Json& list) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(e["id"].get<int>());
    return out;
}

}  // namespace

// Runs each endpoint against each bad token and then against both good ones. The unknown path is
// in the list because it too has to answer 401: the token is judged before it matters whether the
// endpoint exists.
TEST(SimAuth, EveryEndpointRefusesAWrongTokenWithTheInvalidSessionReply) {
    SimProcess sim({"--token", kToken, "--token", kOtherToken});
    ASSERT_TRUE(sim.started());
    const std::vector<std::pair<std::string, std::string>> endpoints = {
        {"GET", "/processes/42?process_type_id=1&active=1"},
        {"GET", "/processes?process_type_id=1&name=round"},
        {"GET", "/global/assets?name=pump"},
        {"GET", "/processes/42/revisions/8/diagram"},
        {"GET", "/processes/42/revisions/8/steps"},
        {"GET", "/global/pictograms?24/12/2026"},
        {"GET", "/remote_assistant/users/7/calling?role=%22requester%22"},
        {"POST", "/processes/42/revisions/8/logs/L1/evidences/E1"},
        {"POST", "/processes/42/revisions/8/synchronize_processes_log"},
        {"GET", "/no/such/endpoint"},
    };
    // Sent exactly as given: no scheme word is added or stripped.
    const std::vector<std::pair<const char*, std::string>> refused = {{"no header", ""},
                                                                      {"unknown", "wrong"},
                                                                      {"with a scheme word", "Bearer " + kToken},
                                                                      {"in other letter case", "TEST-TOKEN-0123456789"},
                                                                      {"a part of it", kToken.substr(0, 10)}};
    for (const auto& [method, target] : endpoints) {
        SCOPED_TRACE(method + " " + target);
        for (const auto& [why, token] : refused) {
            SCOPED_TRACE(why);
            auto c = sim.client(token);
            // One body serves both POST endpoints. It is a complete evidence request, since an mp4
            // needs no content, and as a JSON object it also passes as a log record.
            auto res = method == "GET" ? c.Get(target) : c.Post(target, "{\"extension\":\"mp4\"}", "application/json");
            // Without a connection the result is empty, so this has to come before any use of
            // res->.
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 401);
            EXPECT_EQ(res->body, kInvalidSession);
        }
        for (const auto& token : {kToken, kOtherToken}) {
            auto c = sim.client(token);
            auto res = method == "GET" ? c.Get(target) : c.Post(target, "{\"extension\":\"mp4\"}", "application/json");
            ASSERT_TRUE(res);
            // Only the refusal text is ruled out here. The status is left open, since the unknown
            // path fails even with a good token.
            EXPECT_EQ(res->body.find("Invalid Session"), std::string::npos) << res->body;
        }
    }
    // Media and the evidence addresses go without headers.
    EXPECT_EQ(sim.client().Get("/media/42/epi1.jpg")->status, 200);
}

// One row of the table below. The status and the reply type are compared for each row, and check
// adds what is particular to it. It gets the raw text next to the parsed reply because some rows
// depend on a word being present or absent anywhere in the body.
struct LookupCase {
    const char* name;
    std::string target;
    int status;
    std::string type;  // "S" or "E"
    std::function<void(const std::string& raw, const Json& reply)> check;
};

// Sends the table's GET requests through one client to one server and compares each reply with its
// row. The ids and counts are those of the demo data set, so a change to that data can require a
// change here.
TEST(SimEndpoints, AnswersLookupsAndListsAsThePlatformDoes) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    // For a process lookup that finds nothing. The search covers the raw text, so the word may not
    // appear in a key or in a description either.
    auto noPayload = [](const std::string& raw, const Json& reply) {
        // A success without the word the module looks for: it asks for the other process type.
        EXPECT_EQ(raw.find("process"), std::string::npos);
        EXPECT_EQ(reply["total_records"], 0);
    };
    // Builds a check for one exact description. The text is captured by value because the returned
    // lambda outlives this call.
    auto description = [](std::string expected) {
        return
            [expected](const std::string&, const Json& reply) { EXPECT_EQ(reply["result"]["description"], expected); };
    };
    // Builds a check for a list reply: the same ids in the same order, and a total equal to their
    // number.
    auto processes = [](std::vector<int> expected) {
        return [expected](const std::string&, const Json& reply) {
            EXPECT_EQ(ids(reply["processes"]), expected);
            EXPECT_EQ(reply["total_records"], expected.size());
        };
    };
    // Neighbouring rows often differ in one parameter to show its effect. Process 44 is refused
    // with active=1 and found without it; process 41 is an empty success as type 1 and a full
    // record as type 2. The hostile name decodes to "a&b=c#d?", which has to be taken as one value
    // and not split into further parameters.
    const std::vector<LookupCase> cases = {
        {"maintenance process by id", "/processes/42?process_type_id=1&active=1", 200, "S",
         [](const std::string&, const Json& r) {
             // A lookup by id answers with a single "process" object, where the searches answer
             // with a "processes" array.
             EXPECT_EQ(r["process"]["id"], 42);
             EXPECT_EQ(r["process"]["processes_types"]["id"], 1);
             EXPECT_EQ(r["process"]["revisions"].size(), 2u);
             EXPECT_EQ(r["process"]["revisions"][1]["processes_status"]["name"], "Active");
         }},
        {"inspection process asked as maintenance", "/processes/41?process_type_id=1&active=1", 200, "S", noPayload},
        {"inspection process by id", "/processes/41?process_type_id=2&active=1", 200, "S",
         [](const std::string&, const Json& r) { EXPECT_EQ(r["process"]["name"], "Pump inspection"); }},
        {"archived process, active only", "/processes/44?process_type_id=1&active=1", 404, "E",
         description("Process 44 is not active")},
        {"archived process from a QR code", "/processes/44?process_type_id=1", 200, "S",
         [](const std::string&, const Json& r) { EXPECT_EQ(r["process"]["id"], 44); }},
        {"process with nulls", "/processes/45?process_type_id=2&active=1", 200, "S",
         [](const std::string&, const Json& r) {
             EXPECT_TRUE(r["process"]["assets"].is_null());
             EXPECT_TRUE(r["process"]["customers_processes_id"].is_null());
             EXPECT_TRUE(r["process"]["certification_cycle"].is_null());
         }},
        {"unknown process", "/processes/99?process_type_id=1&active=1", 404, "E", description("Process 99 not found")},
        {"process id not a number", "/processes/4x?process_type_id=1", 422, "E", description("Invalid process id")},
        {"no process type", "/processes/42", 422, "E",
         description("process_type_id is required and must be an integer")},
        {"by local code", "/processes?process_type_id=1&customers_processes_id=CMP-7", 200, "S", processes({42})},
        {"by local code of the other type", "/processes?process_type_id=1&customers_processes_id=PMP-101", 200, "S",
         noPayload},
        {"by name, any letter case", "/processes?process_type_id=1&name=PUMP", 200, "S", processes({46})},
        {"by name, inspection", "/processes?process_type_id=2&name=pump", 200, "S", processes({41})},
        {"by an encoded name", "/processes?process_type_id=1&name=check%20%28arch", 200, "S", processes({44})},
        {"by a hostile name", "/processes?process_type_id=1&name=a%26b%3Dc%23d%3F", 200, "S", noPayload},
        {"by asset", "/processes?process_type_id=1&asset_id=102", 200, "S", processes({42, 44})},
        {"by asset, inspection", "/processes?process_type_id=2&asset_id=101", 200, "S", processes({41})},
        {"by an asset id that is no number", "/processes?process_type_id=1&asset_id=x", 422, "E",
         description("asset_id must be an integer")},
        {"assets by name", "/global/assets?name=compressor", 200, "S",
         [&](const std::string&, const Json& r) {
             // The photo's address is absolute and begins with the address of this server, which
             // is known only once it runs. That is why this check captures sim, by reference.
             EXPECT_EQ(r["total_records"], 1);
             EXPECT_EQ(r["assets"][0]["photo_url"], sim.base() + "/media/assets/compressor-c7.png");
         }},
        {"assets, none found", "/global/assets?name=zzz", 200, "S",
         [](const std::string& raw, const Json& r) {
             EXPECT_NE(raw.find("assets"), std::string::npos);  // an empty result, not an unreadable one
             EXPECT_EQ(r["total_records"], 0);
         }},
        {"steps", "/processes/41/revisions/7/steps", 200, "S",
         [](const std::string&, const Json& r) {
             // The total and the length of the array are checked separately, since the reply
             // states the one and carries the other.
             EXPECT_EQ(r["total_records"], 12);
             EXPECT_EQ(r["steps"].size(), 12u);
         }},
        {"diagram", "/processes/41/revisions/7/diagram", 200, "S",
         [](const std::string&, const Json& r) { EXPECT_EQ(r["diagram"]["steps"][0]["targets"][0]["id"], "n1"); }},
        {"steps of an unpublished revision", "/processes/41/revisions/5/steps", 404, "E",
         description("Revision 5 has no published steps")},
        {"steps of an unknown revision", "/processes/41/revisions/99/steps", 404, "E",
         description("Revision 99 not found in process 41")},
        {"pictograms for a date", "/global/pictograms?24/12/2026%2000:00:00", 200, "S",
         [](const std::string&, const Json& r) {
             EXPECT_EQ(r["total_records"], 6);
             EXPECT_EQ(r["pictograms"][2]["id"], 3);
         }},
        {"the call poll, quotes unencoded",
         R"(/remote_assistant/users/7/calling?role="requester","specialist","guest")", 200, "S",
         [](const std::string&, const Json& r) { EXPECT_EQ(r["total_records"], 0); }},
        {"the call poll of no user", "/remote_assistant/users//calling?role=x", 404, "E",
         description("User not found")},
    };
    auto c = sim.client(kToken);
    // Targets go out exactly as the rows spell them, so each row decides what is encoded: "%20" in
    // a name, bare quotes and commas in the call poll.
    c.set_url_encode(false);
    for (const auto& lookup : cases) {
        SCOPED_TRACE(lookup.name);
        auto res = c.Get(lookup.target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, lookup.status);
        Json reply = Json::parse(res->body, nullptr, false);
        // Stops at a reply that is not a JSON object and prints it, before the lines below index
        // into it.
        ASSERT_TRUE(reply.is_object()) << res->body;
        EXPECT_EQ(reply["result"]["type"], lookup.type) << res->body;
        if (lookup.check) lookup.check(res->body, reply);
    }
}

// Walks the replies as a client would, gathers the addresses they carry, then fetches each one and
// compares it with the file on disk. At the end the files reached have to be exactly the files
// shipped.
TEST(SimMedia, EveryAddressInTheRepliesServesItsFile) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    std::vector<std::string> addresses;
    // The query is no date here, and the name below is empty. Both requests have to list
    // everything, or some shipped file would not be reached and the final comparison would fail.
    collectAddresses(getJson(sim, "/global/pictograms?today", kToken), addresses);
    collectAddresses(getJson(sim, "/global/assets?name=", kToken), addresses);
    // A list request covers a single process type, so both types are needed to see all the
    // processes.
    for (int type : {1, 2}) {
        Json list = getJson(sim, "/processes?process_type_id=" + std::to_string(type), kToken);
        for (const auto& p : list["processes"]) {
            for (const auto& r : p["revisions"]) {
                std::string rev = "/processes/" + std::to_string(p["id"].get<int>()) + "/revisions/" +
                                  std::to_string(r["id"].get<int>());
                Json steps = getJson(sim, rev + "/steps", kToken);
                // A revision without published steps, such as 5 of process 41, answers "E" and has
                // no "steps" to read.
                if (steps["result"]["type"] == "S") collectAddresses(steps["steps"], addresses);
            }
        }
    }
    const std::string prefix = sim.base() + "/media/";
    std::set<std::string> types, reached, shipped;
    // A client without a token, as media addresses are fetched without headers.
    auto c = sim.client();
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        // Has to hold before the substr calls below, which cut by length alone. With another
        // prefix they would give a wrong path, or throw if the address were shorter.
        ASSERT_EQ(address.rfind(prefix, 0), 0u);
        // Cutting the base leaves the request path "/media/42/epi1.jpg"; cutting the longer prefix
        // leaves "42/epi1.jpg", the path within the media folder.
        auto res = c.Get(address.substr(sim.base().size()));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, fileBytes(demoData() / "media" / address.substr(prefix.size())));
        types.insert(res->get_header_value("Content-Type"));
        reached.insert(address.substr(prefix.size()));
    }
    // Every file of the data set is reached from some reply: a download of each process works.
    for (const auto& entry : fs::recursive_directory_iterator(demoData() / "media"))
        if (entry.is_regular_file())
            shipped.insert(entry.path().lexically_relative(demoData() / "media").generic_string());
    EXPECT_EQ(reached, shipped);
    // Exact equality, so each of the five types has to occur at least once and no other may, such
    // as a generic binary type for an extension the server does not know.
    EXPECT_EQ(types, (std::set<std::string>{"image/jpeg", "image/png", "video/mp4", "audio/mpeg", "audio/wav"}));
}

// Tries two ways out of the media folder: a symbolic link inside it and request paths that climb
// or jump out. It works on a copy of the data set because it replaces one of the files.
TEST(SimMedia, NeverServesAFileOutsideTheMediaFolder) {
    TempDir dir;
    fs::path data = copyDemo(dir.path());
    // The text "outside" is the marker searched for in the replies. The temporary stream closes at
    // the end of the statement, so the file is complete before the server starts.
    std::ofstream(dir.path() / "secret.txt") << "outside";
    SimProcess sim({"--data", data.string(), "--token", kToken});
    ASSERT_TRUE(sim.started());
    // A file of the data set replaced by a link out after the start.
    fs::remove(data / "media/41/c2.jpg");
    fs::create_symlink(dir.path() / "secret.txt", data / "media/41/c2.jpg");

    auto c = sim.client();
    // Keeps "%2e%2e", "%2f" and the backslash as written on their way to the server.
    c.set_url_encode(false);
    for (const std::string target :
         {"/media/41/c2.jpg", "/media/../processes/41/process.json", "/media/%2e%2e/assets.json",
          "/media/41/%2e%2e/%2e%2e/assets.json", "/media//etc/hostname", "/media/%2fetc%2fhostname",
          "/media/./41/epi1.jpg", "/media/41\\epi1.jpg", "/media/41/epi1.jpg%00.txt", "/media/41", "/media/"}) {
        // The targets cover the link, plain and encoded "..", absolute paths behind a slash, an
        // encoded zero byte and folders. "/media/./41/epi1.jpg" stays inside the folder and names
        // a real file, yet it has to be refused as well: only the plain spelling is served.
        SCOPED_TRACE(target);
        auto res = c.Get(target);
        ASSERT_TRUE(res);
        // Any status but 200 will do, since the targets may be turned down at different stages.
        EXPECT_NE(res->status, 200);
        EXPECT_EQ(res->body.find("outside"), std::string::npos);
        // A quoted "id" would show that one of the data set's JSON files had been sent.
        EXPECT_EQ(res->body.find("\"id\""), std::string::npos);
    }
    // The counterpart to the refusals: the same client still gets an ordinary file, so they do not
    // come from media serving being broken altogether.
    EXPECT_EQ(c.Get("/media/41/epi1.jpg")->status, 200);
}

}  // namespace tolmo::sim::test
