// The platform's replies as the home screen reads them: each reply classified, then the flows
// that read them on the home screen: the lookup by id, the searches by local code, name and
// equipment (its photo and its processes), the details of a process and its download (diagram,
// steps, the media walk, the pictogram catalogue), and a synchronisation pass (evidence link and
// record post). Checked, whatever the replies:
// - a reply is a success only when it passes the validity test, is of type "S" and names its
//   payload word; it names an expired session only when it says "Invalid Session";
// - every file written or removed has the shape its folder allows: ids taken from replies never
//   name a file outside its folder or of another process;
// - a download that ends leaves no mark, and one that failed no file of its process;
// - requests to the platform go only to its own paths (ids in decimal, each one a reply named as
//   a 32-bit integer or one the flow chose), each with a cap on its reply no larger than a
//   revision's; media requests carry no token, and the token shows in no message and no
//   diagnostic line, which quotes a reply by its start only;
// - a reply beyond its cap is never read: nothing of the catalogue is written;
// - a saved process's documents read again with the strict reader: what was tested is what is kept.
//
// Input: a flow byte, a status byte, then the replies separated by NUL, one per request in turn
// (the calling poll excepted); when they run out the connection is refused. Status byte bits 0-1:
// the HTTP status of every reply (200, 500, 401, 404); bit 2: media transfers take replies too
// (else each gets a small picture); bits 3-4: 2 pads every API reply with white space (no-break
// spaces before, spaces after) to the length parsed off the frame thread, 3 every API reply but
// the first to one byte past its request's cap.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/api/platform_reply.h"
#include "core/api/reply_caps.h"
#include "core/platform/diagnostic_log.h"
#include "core/records/download_stage.h"
#include "core/records/json_valid.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/runtime/decimal.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/sync/sync_off_line.h"
#include "home_fuzz_rig.h"

namespace tolmo {
namespace {

using fuzz::broken;
using fuzz::startsWith;
constexpr const char* kTarget = "fuzz_platform_reply";

bool isDecimal(const std::string& s) {
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i >= s.size() || s.size() - i > 10) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The classification agrees with the validity test and the words it looks for.
void classification(const std::string& body) {
    const bool valid = IsValidJson(body);
    for (const char* word : {"", "process", "assets"}) {
        const PlatformReply r = classifyReply(body, word);
        if (valid == r.json.is_null()) broken(kTarget, "reply parsed against the validity test", body);
        if (valid && !nestingWithin(body, kMaxJsonDepth)) broken(kTarget, "reply nested beyond the bound", body);
        if (r.ok() && (!valid || body.find(word) == std::string::npos))
            broken(kTarget, "success without its word", body);
        if (r.ok() && nodeText(member(member(r.json, "result"), "type")) != "S")
            broken(kTarget, "success not of type S");
        if (r.kind == ReplyKind::SessionExpired && body.find("Invalid Session") == std::string::npos)
            broken(kTarget, "session expired without saying so", body);
        if (r.refusal() && nodeText(member(member(r.json, "result"), "type")) != "E")
            broken(kTarget, "refusal not of type E", body);
    }
}

// Whether a request path (after the platform address, before the query) is one the module asks.
bool platformPath(const std::string& path) {
    std::vector<std::string> parts;
    for (std::size_t at = 1, next; at <= path.size(); at = next + 1) {
        next = path.find('/', at);
        if (next == std::string::npos) next = path.size();
        parts.push_back(path.substr(at, next - at));
    }
    const std::size_t n = parts.size();
    if (path.empty() || path[0] != '/') return false;
    if (parts[0] == "global") return n == 2 && (parts[1] == "assets" || parts[1] == "pictograms");
    if (parts[0] == "remote_assistant")
        return n == 4 && parts[1] == "users" && isDecimal(parts[2]) && parts[3] == "calling";
    if (parts[0] != "processes") return false;
    if (n == 1) return true;
    if (!isDecimal(parts[1])) return false;
    if (n == 2) return true;
    if (n < 4 || parts[2] != "revisions" || !isDecimal(parts[3])) return false;
    if (n == 5) return parts[4] == "diagram" || parts[4] == "steps" || parts[4] == "synchronize_processes_log";
    return n == 8 && parts[4] == "logs" && parts[6] == "evidences";
}

class TokenWatch : public DiagnosticLog {
public:
    void log(const std::string& line) override {
        if (line.find(fuzz::kHomeToken) != std::string::npos) broken(kTarget, "token in a diagnostic line", line);
        if (startsWith(line, "retorno url: ") && line.size() > 13 + kQuotedReplyBytes + 32)
            broken(kTarget, "a reply quoted beyond its start", line.substr(0, 300));
    }
};

// Every process id a reply names as a 32-bit integer (members "id" at any depth), parsed as the
// module parses it.
void namedIds(const Json& node, std::set<std::int32_t>& ids) {
    if (node.is_object()) {
        if (auto id = int32Of(member(node, "id"))) ids.insert(*id);
        for (const auto& [key, child] : node.items()) namedIds(child, ids);
    } else if (node.is_array()) {
        for (const Json& child : node) namedIds(child, ids);
    }
}

// `body` grown to `size` bytes with white space the validity test allows around JSON.
std::string padded(std::string body, std::size_t size) {
    if (body.size() >= size) return body;
    std::string front;
    for (std::size_t lead = (size - body.size()) / 4; lead > 0; --lead) front += "\xC2\xA0";
    body.insert(0, front);
    body.resize(size, ' ');
    return body;
}

struct Run {
    fuzz::HomeBench& home;
    std::vector<std::string> replies;
    std::size_t next = 0;
    int status = 200;
    bool mediaFromInput = false;
    int padding = 0;                        // 2: to the parse-away length, 3: past the cap
    std::int32_t downloading = 0;           // the process whose files a download may write
    std::set<std::int32_t> ids{7, 41, 42};  // the flows' own, and those the replies name

    HttpReply answer(const HttpRequest& r) {
        const std::string base = fuzz::kHomeBase;
        const bool api = startsWith(r.url, base.c_str());
        bool token = false;
        for (const auto& [name, value] : r.headers) token = token || value.find(fuzz::kHomeToken) != std::string::npos;
        if (fuzz::WatchedFiles::tracing()) std::fprintf(stderr, "%s %s\n", r.method.c_str(), r.url.c_str());
        if (!api) {
            if (token) broken(kTarget, "token sent outside the platform", r.url);
            if (!mediaFromInput) return test::FakeHttp::ok("\xFF\xD8\xFF\xE0 picture \xFF\xD9");
        } else {
            const std::size_t query = r.url.find('?');
            const std::string path =
                r.url.substr(base.size(), query == std::string::npos ? std::string::npos : query - base.size());
            if (!platformPath(path)) broken(kTarget, "request to a path of no operation", r.url);
            if (r.maxReplyBytes == 0 || r.maxReplyBytes > kRevisionReplyBytes)
                broken(kTarget, "an API request without a cap fit for it", r.url);
            checkProcessId(path);
            if (path.find("/calling") != std::string::npos) return test::FakeHttp::ok(R"({"result":{"type":"S"}})");
        }
        if (next >= replies.size()) return test::FakeHttp::refused();
        std::string body = replies[next++];
        if (Result<Json> json = parseValidJson(body)) namedIds(*json, ids);
        if (api && padding == 2) body = padded(std::move(body), kParseAwayBytes);
        if (api && padding == 3 && next > 1) body = padded(std::move(body), r.maxReplyBytes + 1);
        return test::FakeHttp::status(status, std::move(body));
    }

    // Beyond its cap a reply is not read: nothing of the catalogue is written (the first reply,
    // within its cap, writes nothing by itself).
    void checkWrite(const std::string& written) {
        if (padding == 3 && !startsWith(written, kLogsDir) && !startsWith(written, kEvidencesDir) &&
            !startsWith(written, fuzz::kSyncResultsDir))
            broken(kTarget, "a reply beyond its cap was read", written);
        checkPath(written);
    }

    // A process asked for by id is one a reply named as a 32-bit integer, or one the flow chose:
    // an id the module could not read never becomes a process (0 say).
    void checkProcessId(const std::string& path) {
        if (!startsWith(path, "/processes/")) return;
        const std::string id = path.substr(11, path.find('/', 11) - 11);
        const std::optional<std::int32_t> n = parseInt32(id);
        if (!n || !ids.count(*n)) broken(kTarget, "a request for a process no reply named", path);
    }

    // What passed the validity test is what was saved: the saved documents read again strictly.
    void savedDocumentsRead(std::int32_t id) {
        Result<ProcessSave> saved = readSavedProcess(home.files, id);
        if (!saved) return;
        for (const Text* doc : {&saved->jsonSteps, &saved->jsonDiagram})
            if (!parseJson(orEmpty(*doc)).ok()) broken(kTarget, "a saved document does not read again", orEmpty(*doc));
    }

    void checkPath(const std::string& written) {
        if (!isSafeRelativePath(written)) broken(kTarget, "unsafe path", written);
        const std::string id = std::to_string(downloading);
        // A download writes aside first (download_stage.h): its mark, its commit list, its files.
        const std::string stage = std::string(kDownloadsDir) + "/" + id;
        if (written == stage + ".stage" || written == stage + "/commit") return;
        const std::string path = startsWith(written, (stage + "/").c_str()) ? written.substr(stage.size()) : written;
        const std::size_t slash = path.rfind('/');
        const std::string dir = path.substr(0, slash), name = path.substr(slash + 1);
        if (dir == kProcessDir) {
            if (name == id + ".kro" || name == id + ".part" || name == id + ".summary") return;
            if (startsWith(name, (id + "-").c_str()) && name.size() > id.size() + 1 + 4)
                for (const char* ext : {".jpg", ".mp4", ".wav", ".mp3"})
                    if (endsWith(name, ext)) return;
            broken(kTarget, "file of another process or shape", path);
        }
        if (dir == kPictogramsDir) {
            if (name == "pictograms.kro") return;
            if (endsWith(name, ".jpg") && isDecimal(name.substr(0, name.size() - 4))) return;
            broken(kTarget, "pictogram file of another shape", path);
        }
        if (dir == kLogsDir || dir == kEvidencesDir || startsWith(path, fuzz::kSyncResultsDir)) return;
        broken(kTarget, "file outside the catalogue's folders", path);
    }

    // The texts the module writes about a reply: the messages and the session panel. (The
    // platform's own data, a process name say, is shown as it comes.)
    void noTokenShown() {
        for (const char* name : {"titleProblem", "textProblem", "titleSession", "textSession"}) {
            const Node* n = home.node(name);
            if (n && n->text.find(fuzz::kHomeToken) != std::string::npos) broken(kTarget, "token shown", name);
        }
    }

    // Runs until no request was sent for a few frames and no media walk is under way.
    void runOut() {
        for (int quiet = 0, i = 0; (quiet < 4 || home.search().downloadState().download) && i < 2000; ++i) {
            const std::size_t sent = home.http->requests().size();
            home.run(0.25);
            quiet = home.http->requests().size() == sent ? quiet + 1 : 0;
        }
    }

    void type(const char* field, const char* text) {
        if (Node* n = home.node(field)) n->text = text;
    }
    bool tap(const char* name) {
        Node* n = home.node(name);
        return n && n->click();
    }
    bool tapFirst(const char* list) {
        Node* n = home.node(list);
        return n && !n->children().empty() && n->children().front()->click();
    }

    void download(std::int32_t id) {
        downloading = id;
        if (!tap("btDownloadResume")) return;
        runOut();
        fuzz::WatchedFiles& files = home.files;
        if (files.exists(std::string(kDownloadsDir) + "/" + std::to_string(id) + ".stage"))
            broken(kTarget, "a download that ended left its mark");
        for (const std::string& path : files.filePaths())
            if (startsWith(path, (std::string(kDownloadsDir) + "/").c_str()))
                broken(kTarget, "a download that ended left its stage", path);
        savedDocumentsRead(id);
        const bool failed = !files.exists(processRecordPath(id));
        if (failed)
            for (const std::string& path : files.filePaths())
                if (startsWith(path, (std::string(kProcessDir) + "/" + std::to_string(id) + "-").c_str()))
                    broken(kTarget, "a failed download left a file of its process", path);
    }

    void flow(std::uint8_t which) {
        HomeSearch& search = home.search();
        switch (which % 7) {
            case 0:
                search.verifyProcess(42, false);
                runOut();
                break;
            case 1:
            case 2:
                search.btCode("planCode");
                home.run(0.5);
                type("inputCode", "A-7");
                search.localCode();
                search.btSearchCode("planCode");
                runOut();
                // The item's id comes from the reply: whatever it is, the download writes only its files.
                if (which % 7 == 2 && tapFirst("listResult")) {
                    runOut();
                    download(home.app->config()->processId);
                }
                break;
            case 3:
                search.btCode("planName");
                home.run(0.5);
                type("inputName", "pump & co");
                search.btSearchCode("other");
                runOut();
                break;
            case 4:
                search.btCode("equipName");
                home.run(0.5);
                type("inputName", "P-101");
                search.btSearchCode("other");
                runOut();
                if (tapFirst("listResult")) {
                    runOut();
                    if (tap("btEquipSearch")) runOut();
                }
                break;
            case 5:
                search.btProcess(41, true);
                runOut();
                download(41);
                break;
            default:
                syncPass();
        }
    }

    // A stored step record with one pending photo, sent by a pass.
    void syncPass() {
        const std::string record = std::string(kLogsDir) + "/r.kro";
        const std::string json =
            R"({"log_type":"step","id":"S1","logs_step":{"id":"S1","evidences":[{"id":"e1","url":"photo?G1"}]}})";
        writeRecordFile(home.files, record, LogSave{"LOG-1", 7, 3, json, "Step"});
        home.files.put(evidencePath("G1", ".jpg"), "jpeg");
        SyncOffLine* sync = home.app->screen()->controller<SyncOffLine>();
        if (!sync || sync->running()) return;
        sync->callProcessToSync();
        runOut();
        if (sync->running()) broken(kTarget, "the pass does not end");
    }
};

}  // namespace
}  // namespace tolmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolmo;
    if (size < 2) return 0;
    std::vector<std::string> replies = fuzz::nulParts(data + 2, size - 2);
    for (const std::string& r : replies) classification(r);

    static TokenWatch watch;
    fuzz::HomeBench& home = fuzz::HomeBench::shared();
    home.ports.log = &watch;
    Run run{home, std::move(replies)};
    static constexpr int kStatuses[] = {200, 500, 401, 404};
    run.status = kStatuses[data[1] & 3];
    run.mediaFromInput = data[1] & 4;
    run.padding = (data[1] >> 3) & 3;
    home.settle(true, [&run](const HttpRequest& r) { return run.answer(r); });
    home.files.beforeWrite = [&run](const std::string& p, const Bytes&) { run.checkWrite(p); };
    home.files.beforeRemove = [&run](const std::string& p) { run.checkPath(p); };
    run.flow(data[0]);
    run.noTokenShown();
    return 0;
}
