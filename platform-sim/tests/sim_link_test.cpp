// The slow link: media served in ranges and resumed after a cut, bodies read and replies sent at
// a rate, answers late, stalls that keep the connection open and hold no stop, and kept-alive
// connections that last.
#include "sim_process.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace tolmo::sim::test {
namespace {

const std::string kBig = "/media/42/big.bin";
const std::string kEvidence = "/processes/42/revisions/8/logs/LOG-1/evidences/";
const std::string kRecordPost = "/processes/42/revisions/8/synchronize_processes_log";

// Bytes that show where a part was taken from: no two windows of a few bytes alike.
std::string patterned(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x);
    }
    return bytes;
}

// The demo data set with media/42/big.bin of size bytes; the platform reads it at start.
struct BigMedium {
    explicit BigMedium(size_t size) : bytes(patterned(size)) {
        data = copyDemo(dir.path());
        std::ofstream(data / "media/42/big.bin", std::ios::binary) << bytes;
    }
    TempDir dir;
    fs::path data;
    std::string bytes;
};

int addFaults(const SimProcess& sim, const Json& fault, std::string* error = nullptr) {
    auto res = sim.client().Post("/__admin/faults", fault.dump(), "application/json");
    if (!res) return -1;
    if (error) *error = Json::parse(res->body, nullptr, false).value("error", "");
    return res->status;
}

Json requests(const SimProcess& sim, const std::string& glob) {
    return getJson(sim, "/__admin/requests?path=" + glob, "")["requests"];
}

// The last logged request of the glob once it is logged (a held request is logged at its end).
Json awaitLogged(const SimProcess& sim, const std::string& glob, size_t count) {
    for (int i = 0; i < 500; ++i) {
        Json list = requests(sim, glob);
        if (list.size() >= count) return list.back();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Json();
}

// A GET through libcurl, which keeps what arrived of a body cut short.
struct Fetched {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
};

Fetched fetch(const std::string& url, const std::vector<std::string>& headers = {}) {
    Fetched out;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* body) {
            static_cast<std::string*>(body)->append(data, size * n);
            return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &out.headers);
    curl_easy_setopt(
        curl, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t n, void* map) {
            std::string line(data, size * n);
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                value.erase(value.find_last_not_of("\r\n ") + 1);
                (*static_cast<std::map<std::string, std::string>*>(map))[name] = value;
            }
            return size * n;
        });
    out.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return out;
}

// A plain non-blocking TCP connection, for what no HTTP client shows: bytes that do not come,
// or a body the server stops taking.
class RawConnection {
public:
    RawConnection(int port, int sendBuffer = 0) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (sendBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~RawConnection() { close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Sends what the kernel takes until it takes nothing for quietMs; the bytes taken.
    size_t sendUntilQuiet(const std::string& bytes, size_t from, int quietMs) {
        size_t sent = from;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, quietMs) <= 0) break;
        }
        return sent;
    }

    // Whether any byte (or the end of the connection) arrives within ms.
    bool anythingWithin(int ms) {
        pollfd p{fd_, POLLIN | POLLRDHUP, 0};
        return poll(&p, 1, ms) > 0;
    }

    // Open from the server's side: no byte waiting, no end seen.
    bool stillOpen() {
        char c;
        ssize_t n = recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

std::string requestHead(const std::string& method, const std::string& target, size_t length,
                        const std::string& token = kToken) {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + token +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

// A video evidence link; its upload path.
std::string videoUpload(const SimProcess& sim, const std::string& evidenceId) {
    auto res = sim.client(kToken).Post(kEvidence + evidenceId, R"({"extension":"mp4"})", "application/json");
    if (!res) return {};
    std::string upload = Json::parse(res->body)["url_upload"];
    return upload.substr(sim.base().size());
}

std::string evidencePath(const std::string& upload) {
    return "/evidences/" + upload.substr(std::string("/uploads/").size()) + ".mp4";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct RangeCase {
    const char* name;
    std::string range;
    std::optional<std::string> ifRange;  // "=" stands for the file's current ETag
    int status;
    size_t first;   // 200, 206: the bytes expected
    size_t length;  // 416: none
    std::string contentRange;
};

}  // namespace

TEST(SimMedia, AnswersARangeWithItsPartTheWholeWhenIfRangeDiffersAnd416PastTheEnd) {
    BigMedium medium(10000);
    SimProcess sim({"--data", medium.data.string(), "--token", kToken});
    ASSERT_TRUE(sim.started());
    auto whole = sim.client().Get(kBig);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, medium.bytes);
    EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
    const std::string etag = whole->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(sim.client().Get(kBig)->get_header_value("ETag"), etag);  // the same content, the same tag
    EXPECT_NE(sim.client().Get("/media/42/epi1.jpg")->get_header_value("ETag"), etag);

    const std::vector<RangeCase> cases = {
        {"from an offset to the end", "bytes=100-", {}, 206, 100, 9900, "bytes 100-9999/10000"},
        {"a closed range", "bytes=100-199", {}, 206, 100, 100, "bytes 100-199/10000"},
        {"the first byte", "bytes=0-0", {}, 206, 0, 1, "bytes 0-0/10000"},
        {"the last byte", "bytes=9999-", {}, 206, 9999, 1, "bytes 9999-9999/10000"},
        {"an end past the end", "bytes=9990-20000", {}, 206, 9990, 10, "bytes 9990-9999/10000"},
        {"the last bytes", "bytes=-10", {}, 206, 9990, 10, "bytes 9990-9999/10000"},
        {"more last bytes than there are", "bytes=-20000", {}, 206, 0, 10000, "bytes 0-9999/10000"},
        {"If-Range with the current tag", "bytes=5000-", "=", 206, 5000, 5000, "bytes 5000-9999/10000"},
        {"If-Range with another tag", "bytes=5000-", "\"0000-10000\"", 200, 0, 10000, ""},
        {"If-Range with a date", "bytes=5000-", "Wed, 21 Oct 2015 07:28:00 GMT", 200, 0, 10000, ""},
        {"several ranges", "bytes=0-1,5-6", {}, 200, 0, 10000, ""},
        {"a start at the end", "bytes=10000-", {}, 416, 0, 0, "bytes */10000"},
        {"a start past the end", "bytes=20000-20010", {}, 416, 0, 0, "bytes */10000"},
        {"no last bytes", "bytes=-0", {}, 416, 0, 0, "bytes */10000"},
    };
    auto c = sim.client();
    for (const auto& rc : cases) {
        SCOPED_TRACE(rc.name);
        httplib::Headers headers{{"Range", rc.range}};
        if (rc.ifRange) headers.emplace("If-Range", *rc.ifRange == "=" ? etag : *rc.ifRange);
        auto res = c.Get(kBig, headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, rc.status);
        EXPECT_EQ(res->get_header_value("Content-Range"), rc.contentRange);
        EXPECT_EQ(res->body, medium.bytes.substr(rc.first, rc.length));
        EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(rc.length));
        EXPECT_EQ(res->get_header_value("ETag"), etag);
    }
    // A reply that is no file ignores a Range: the library would otherwise cut it as well.
    auto json = sim.client(kToken).Get("/processes/42?process_type_id=1&active=1", {{"Range", "bytes=0-9"}});
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 200);
    EXPECT_EQ(Json::parse(json->body, nullptr, false)["process"]["id"], 42);

    Json logged = requests(sim, kBig);
    ASSERT_EQ(logged.size(), 2 + cases.size());
    EXPECT_EQ(logged[0]["range"], "");
    EXPECT_EQ(logged[2]["range"], "bytes=100-");
    EXPECT_EQ(logged[2]["status"], 206);
}

TEST(SimMedia, AnUploadedEvidenceIsServedInRangesToo) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    const std::string video = patterned(5000);
    std::string upload = videoUpload(sim, "EV-R");
    ASSERT_EQ(sim.client().Put(upload, video, "video/mp4")->status, 200);
    auto part = sim.client().Get(evidencePath(upload), {{"Range", "bytes=4000-"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 4000-4999/5000");
    EXPECT_EQ(part->body, video.substr(4000));
}

struct CutCase {
    const char* name;
    Json fault;  // without "kind" and "path"
    size_t delivered;
};

TEST(SimLink, ACutMediumAnnouncesTheWholeSendsPartAndResumesByteIdentical) {
    BigMedium medium(300000);
    SimProcess sim({"--data", medium.data.string()});
    ASSERT_TRUE(sim.started());
    const std::vector<CutCase> cases = {
        {"at a fraction", {{"cut_at_fraction", 0.5}}, 150000},
        {"at a byte count", {{"cut_at", 1000}}, 1000},
        {"before any byte", {{"cut_at", 0}}, 0},
        {"by default at half", Json::object(), 150000},
        {"past the end: one byte short", {{"cut_at", 400000}}, 299999},
        {"slowly", {{"cut_at", 30000}, {"rate", 100000}}, 30000},
    };
    size_t logged = 0;
    for (const auto& cc : cases) {
        SCOPED_TRACE(cc.name);
        Json fault = cc.fault;
        fault["kind"] = "cut";
        fault["path"] = "/media/*";
        ASSERT_EQ(addFaults(sim, fault), 200);
        Fetched cut = fetch(sim.base() + kBig);
        EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
        EXPECT_EQ(cut.status, 200);
        EXPECT_EQ(cut.headers["content-length"], "300000");
        ASSERT_EQ(cut.body.size(), cc.delivered);
        EXPECT_EQ(cut.body, medium.bytes.substr(0, cc.delivered));

        const std::string range = "bytes=" + std::to_string(cut.body.size()) + "-";
        Fetched rest = fetch(sim.base() + kBig, {"Range: " + range, "If-Range: " + cut.headers["etag"]});
        EXPECT_EQ(rest.code, CURLE_OK);
        EXPECT_EQ(rest.status, 206);
        EXPECT_EQ(rest.headers["content-range"], "bytes " + range.substr(6) + "299999/300000");
        EXPECT_TRUE(cut.body + rest.body == medium.bytes);

        Json log = requests(sim, kBig);
        ASSERT_EQ(log.size(), logged + 2);
        EXPECT_EQ(log[logged]["fault"], "cut");
        EXPECT_EQ(log[logged]["range"], "");
        EXPECT_EQ(log[logged + 1]["fault"], "");
        EXPECT_EQ(log[logged + 1]["range"], range);
        logged += 2;
    }
}

TEST(SimLink, AShapedReplyIsTheUsualReplyLateAndAtTheRateForEveryRequest) {
    BigMedium medium(200000);
    SimProcess sim({"--data", medium.data.string(), "--token", kToken});
    ASSERT_TRUE(sim.started());
    ASSERT_EQ(addFaults(sim, {{"kind", "shape"}, {"path", "*"}, {"rate", 100000}, {"delay_ms", 300}, {"count", -1}}),
              200);
    auto start = std::chrono::steady_clock::now();
    Fetched slow = fetch(sim.base() + kBig);
    EXPECT_GE(secondsSince(start), 1.5);  // 200 kB at 100 kB/s
    EXPECT_EQ(slow.code, CURLE_OK);
    EXPECT_EQ(slow.headers["content-length"], "200000");
    EXPECT_TRUE(slow.body == medium.bytes);

    start = std::chrono::steady_clock::now();
    Fetched late = fetch(sim.base() + "/processes/42?process_type_id=1&active=1", {"Authorization: " + kToken});
    EXPECT_GE(secondsSince(start), 0.3);
    EXPECT_EQ(late.code, CURLE_OK);
    EXPECT_EQ(Json::parse(late.body, nullptr, false)["process"]["id"], 42);

    // A part of a medium is shaped as well, and the fault stays armed.
    Fetched part = fetch(sim.base() + kBig, {"Range: bytes=199000-"});
    EXPECT_EQ(part.status, 206);
    EXPECT_TRUE(part.body == medium.bytes.substr(199000));
    Json faults = getJson(sim, "/__admin/faults", "")["faults"];
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0]["remaining"], -1);
    for (const auto& entry : requests(sim, "*")) EXPECT_EQ(entry["fault"], "shape") << entry.dump();
}

struct ReadCase {
    const char* name;
    std::function<std::string(const SimProcess& sim)> path;  // the path the body goes to
    std::function<std::string()> body;
    // Fails unless the platform kept the whole body.
    std::function<void(const SimProcess& sim, const std::string& path, const std::string& body)> checkStored;
};

TEST(SimLink, ABodyReadAtARateIsStoredWhole) {
    SimProcess sim({"--token", kToken, "--socket-buffer", "16384"});
    ASSERT_TRUE(sim.started());
    const std::string photo = patterned(45000);
    const std::vector<ReadCase> cases = {
        {"an upload", [](const SimProcess& s) { return videoUpload(s, "EV-SLOW"); }, [] { return patterned(60000); },
         [](const SimProcess& s, const std::string& path, const std::string& body) {
             auto stored = s.client().Get(evidencePath(path));
             ASSERT_TRUE(stored);
             EXPECT_TRUE(stored->body == body);
         }},
        {"a record", [](const SimProcess&) { return kRecordPost; },
         [] {
             return Json{{"log_type", "LogSteps"}, {"id", "LOG-SLOW"}, {"notes", std::string(60000, 'n')}}.dump();
         },
         [](const SimProcess& s, const std::string&, const std::string& body) {
             Json logs = getJson(s, "/__admin/received", "")["logs"];
             ASSERT_FALSE(logs.empty());
             EXPECT_EQ(logs.back()["body"], body);
             EXPECT_EQ(logs.back()["accepted"], true);
         }},
        {"a photo's link", [](const SimProcess&) { return kEvidence + "EV-PHOTO"; },
         [&] { return R"({"content":"data:image/jpg;base64,)" + base64(photo) + R"(","extension":"jpg"})"; },
         [&](const SimProcess& s, const std::string&, const std::string&) {
             Json evidences = getJson(s, "/__admin/received", "")["evidences"];
             ASSERT_FALSE(evidences.empty());
             EXPECT_EQ(evidences.back()["content_size"], photo.size());
         }},
    };
    for (const auto& rc : cases) {
        SCOPED_TRACE(rc.name);
        const std::string path = rc.path(sim), body = rc.body();
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(addFaults(sim, {{"kind", "shape"}, {"path", path}, {"rate", 50000}}), 200);
        auto start = std::chrono::steady_clock::now();
        auto c = sim.client(kToken);
        auto res =
            path.rfind("/uploads/", 0) == 0 ? c.Put(path, body, "video/mp4") : c.Post(path, body, "application/json");
        EXPECT_GE(secondsSince(start), 0.8);  // 60 kB at 50 kB/s
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        rc.checkStored(sim, path, body);
        Json entry = requests(sim, path).back();
        EXPECT_EQ(entry["fault"], "shape");
        EXPECT_EQ(entry["received"], body.size());
    }
}

TEST(SimLink, AStalledAnswerSendsNothingKeepsTheConnectionAndHoldsNoStop) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    ASSERT_EQ(addFaults(sim, {{"kind", "stall"}, {"path", "/global/pictograms"}, {"count", 2}}), 200);

    // The client gives up: the held request ends and is logged.
    {
        RawConnection gives(sim.port());
        ASSERT_TRUE(gives.connected());
        ASSERT_GT(gives.sendUntilQuiet(requestHead("GET", "/global/pictograms?x", 0), 0, 1000), 0u);
        EXPECT_FALSE(gives.anythingWithin(300));
    }
    Json ended = awaitLogged(sim, "/global/pictograms", 1);
    EXPECT_EQ(ended["fault"], "stall");
    EXPECT_EQ(ended["status"], 499);

    RawConnection held(sim.port());
    ASSERT_TRUE(held.connected());
    const std::string head = requestHead("GET", "/global/pictograms?x", 0);
    ASSERT_EQ(held.sendUntilQuiet(head, 0, 1000), head.size());
    EXPECT_FALSE(held.anythingWithin(500));  // not even a status line
    EXPECT_TRUE(held.stillOpen());
    EXPECT_EQ(getJson(sim, "/global/assets?name=pump", kToken)["result"]["type"], "S");  // others are answered
    EXPECT_EQ(sim.stop(), 0);  // at once, not after the stall: stop() kills it after ten seconds
}

TEST(SimLink, AReadStallTakesPartOfTheBodyThenNothingThenDropsTheConnection) {
    SimProcess sim({"--token", kToken, "--socket-buffer", "8192"});
    ASSERT_TRUE(sim.started());
    const std::string upload = videoUpload(sim, "EV-STALL");
    ASSERT_FALSE(upload.empty());
    ASSERT_EQ(addFaults(sim, {{"kind", "stall"}, {"path", "/uploads/*"}, {"stall_after", 4096}, {"stall_ms", 1500}}),
              200);
    const std::string video = patterned(4 << 20);
    RawConnection uploader(sim.port(), 4096);
    ASSERT_TRUE(uploader.connected());
    const std::string request = requestHead("PUT", upload, video.size()) + video;
    size_t sent = uploader.sendUntilQuiet(request, 0, 500);
    EXPECT_GT(sent, 4096u);
    // What the server read, and what both kernels hold with buffers this small (some 30 kB; with
    // the system's buffers well over 100 kB).
    EXPECT_LT(sent, 4096u + 4096u + 40000u);
    // Still next to nothing: the kernel may compact what it holds and open the window a little.
    EXPECT_LT(uploader.sendUntilQuiet(request, sent, 300), sent + 16384);
    EXPECT_FALSE(uploader.anythingWithin(0));

    Json ended = awaitLogged(sim, "/uploads/*", 1);
    EXPECT_EQ(ended["fault"], "stall");
    EXPECT_EQ(ended["status"], 499);
    EXPECT_GE(ended["received"].get<long long>(), 4096);
    EXPECT_LE(ended["received"].get<long long>(), 4096 + 4096);
    EXPECT_TRUE(uploader.anythingWithin(5000));                      // the end of the connection
    EXPECT_EQ(sim.client().Get(evidencePath(upload))->status, 404);  // nothing stored

    // The upload again, without the fault: stored whole.
    auto again = sim.client().Put(upload, video, "video/mp4");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    EXPECT_TRUE(sim.client().Get(evidencePath(upload))->body == video);
}

// Without stall_ms the stall lasts until the server stops: a client that gives up in the middle
// of its body cannot be seen while its bytes wait in front of its end.
TEST(SimLink, AReadStallHoldsNoStop) {
    SimProcess sim({"--token", kToken, "--socket-buffer", "16384"});
    ASSERT_TRUE(sim.started());
    const std::string upload = videoUpload(sim, "EV-HELD");
    ASSERT_EQ(addFaults(sim, {{"kind", "stall"}, {"path", "/uploads/*"}, {"stall_after", 1000}}), 200);
    RawConnection uploader(sim.port(), 16384);
    ASSERT_TRUE(uploader.connected());
    const std::string request = requestHead("PUT", upload, 1 << 20) + patterned(1 << 20);
    EXPECT_LT(uploader.sendUntilQuiet(request, 0, 500), request.size());
    EXPECT_EQ(sim.stop(), 0);
}

// A transfer at a rate waits between its pieces; a stop must not wait for the rest of it.
TEST(SimLink, AStopEndsTransfersAtARateAtOnce) {
    BigMedium medium(300000);
    SimProcess sim({"--data", medium.data.string(), "--token", kToken, "--socket-buffer", "8192"});
    ASSERT_TRUE(sim.started());
    const std::string upload = videoUpload(sim, "EV-LONG");
    ASSERT_EQ(addFaults(sim, Json::array({{{"kind", "shape"}, {"path", "/media/*"}, {"rate", 10000}},
                                          {{"kind", "shape"}, {"path", "/uploads/*"}, {"rate", 10000}}})),
              200);
    std::thread download([&] { fetch(sim.base() + kBig); });
    std::thread uploading([&] { sim.client().Put(upload, patterned(300000), "video/mp4"); });
    // Both under way: each took its fault, and the download's head is out.
    while (!getJson(sim, "/__admin/faults", "")["faults"].empty() || requests(sim, kBig).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sim.stop(), 0);  // well before the 30 s either would take: stop() kills it after ten
    download.join();
    uploading.join();
}

// More requests over one connection than the library's default of 5 before it closes one.
TEST(SimLink, KeepsAConnectionAliveForManyRequests) {
    SimProcess sim({"--token", kToken});
    ASSERT_TRUE(sim.started());
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string header = "Authorization: " + kToken;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    const std::string url = sim.base() + "/global/pictograms?x";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    long connects = 0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
        long opened = 0;
        curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &opened);
        connects += opened;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    EXPECT_EQ(connects, 1);
}

}  // namespace tolmo::sim::test
