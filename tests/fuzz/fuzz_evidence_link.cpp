// The evidence upload of the synchronisation: one stored step record, the files of the evidences
// it names, and a platform whose link replies are the input's. Checked at each change of the data
// folder: a rewritten record is the stored one with some string values, all equal to one pending
// url, replaced by the url of the link reply, and nothing else changed; an evidence file goes only
// after its upload succeeded and a rewrite put the platform's url in its place; a record goes only
// when the platform accepted exactly what it holds. A record never rewritten stays as it was. Only
// an evidence the record names by the capture's placeholder is linked.
//
// Input: record JSON, NUL, flag bytes, NUL, link replies separated by NUL (used in turn). Flags:
// bit 0 of the first byte leaves out the evidence files, bit 1 fails the uploads, bit 2 refuses
// the record posts.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/api/platform_reply.h"
#include "core/records/json_text.h"
#include "core/records/local_records.h"
#include "core/records/pending_evidence.h"
#include "core/records/record_files.h"
#include "sync_fuzz_rig.h"

namespace tolmo {
namespace {

using fuzz::broken;
using fuzz::sameBut;
using fuzz::startsWith;
using fuzz::stringValues;
constexpr const char* kTarget = "fuzz_evidence_link";
const std::string kRecordPath = std::string(kLogsDir) + "/r.kro";

struct Run {
    fuzz::SyncBench bench;
    std::vector<std::string> linkReplies;
    std::size_t nextLink = 0;
    bool failUploads = false;
    bool refusePosts = false;

    std::string lastPlatformUrl;   // of the last link reply that named one
    std::string lastUploadedFile;  // data-folder path of the last successful upload
    bool rewroteSinceUpload = false;
    bool rewritten = false;
    std::set<std::string> acceptedBodies;

    std::string storedJson() {
        auto save = readRecordFile<LogSave>(bench.files, kRecordPath);
        if (!save) broken(kTarget, "stored record unreadable", save.error());
        return orEmpty(save->jsonHeader);
    }

    HttpReply answer(const HttpRequest& r) {
        if (r.method == "PUT") {
            const std::string root = bench.files.root();
            if (failUploads) return test::FakeHttp::status(503);
            lastUploadedFile = r.bodyFile.substr(r.bodyFile.rfind(root, 0) == 0 ? root.size() : 0);
            rewroteSinceUpload = false;
            return test::FakeHttp::ok("");
        }
        if (r.url.find("/evidences/") != std::string::npos) {
            linkedOnlyAPlaceholder(r.url.substr(r.url.rfind('/') + 1));
            if (linkReplies.empty()) return test::FakeHttp::refused();
            std::string body = linkReplies[nextLink++ % linkReplies.size()];
            const PlatformReply read = classifyReply(body);
            const Json* url = member(read.json, "url");
            lastPlatformUrl = url && url->is_string() ? url->get<std::string>() : std::string();
            return test::FakeHttp::ok(std::move(body));
        }
        if (r.url.find("/synchronize_processes_log") != std::string::npos) {
            if (refusePosts) return test::FakeHttp::ok(R"({"result":{"type":"E","description":"no"}})");
            acceptedBodies.insert(r.body);
            return test::FakeHttp::ok(R"({"result":{"type":"S"}})");
        }
        return test::FakeHttp::refused();
    }

    // Only an evidence the stored record still names by the capture's placeholder is sent; an
    // address the platform gave, whatever it holds, never is.
    void linkedOnlyAPlaceholder(const std::string& evidenceId) {
        std::vector<std::string> values;
        if (auto parsed = parseJson(storedJson())) stringValues(*parsed, values);
        for (const std::string& v : values)
            if (const auto pending = pendingEvidence(v); pending && pending->id == evidenceId) return;
        broken(kTarget, "link request for an evidence that is not pending", evidenceId);
    }

    void beforeWrite(const std::string& path, const Bytes& bytes) {
        if (startsWith(path, fuzz::kSyncResultsDir)) return;
        if (path != kRecordPath) broken(kTarget, "write outside the record", path);
        auto save = decodeRecord<LogSave>(bytes);
        if (!save) broken(kTarget, "rewritten record does not decode", save.error());
        const std::string before = storedJson();
        const std::string after = orEmpty(save->jsonHeader);
        auto b = parseJson(before);
        auto a = parseJson(after);
        if (!b || !a) broken(kTarget, "rewritten record is no JSON", after);
        std::string from;
        int replaced = 0;
        if (lastPlatformUrl.empty() || !sameBut(*b, *a, from, lastPlatformUrl, replaced) || replaced == 0)
            broken(kTarget, "record rewritten beyond its pending url", before + "  ->  " + after);
        rewroteSinceUpload = true;
        rewritten = true;
    }

    void beforeRemove(const std::string& path) {
        if (path == kRecordPath) {
            if (acceptedBodies.count(storedJson()) == 0) broken(kTarget, "record deleted that was not accepted");
            return;
        }
        if (!startsWith(path, kEvidencesDir)) broken(kTarget, "removal outside the records", path);
        if (path != lastUploadedFile || !rewroteSinceUpload)
            broken(kTarget, "evidence deleted before its url was stored",
                   path + " (last upload " + lastUploadedFile + ")");
    }
};

}  // namespace
}  // namespace tolmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolmo;
    std::vector<std::string> parts = fuzz::nulParts(data, size);
    const std::string record = parts[0];
    const std::uint8_t flags = parts.size() > 1 && !parts[1].empty() ? static_cast<std::uint8_t>(parts[1][0]) : 0;

    Run run;
    if (parts.size() > 2) run.linkReplies.assign(parts.begin() + 2, parts.end());
    run.failUploads = flags & 2;
    run.refusePosts = flags & 4;
    run.bench.answerWith([&run](const HttpRequest& r) { return run.answer(r); });

    writeRecordFile(run.bench.files, kRecordPath, LogSave{"LOG-1", 7, 3, record, "Step"});
    // A file for every evidence the record could name.
    if (!(flags & 1)) {
        std::vector<std::string> values;
        if (auto parsed = parseJson(record)) stringValues(*parsed, values);
        for (const std::string& v : values) {
            const std::size_t mark = v.find('?');
            if (mark == std::string::npos) continue;
            const std::string type = v.substr(0, mark), id = v.substr(mark + 1);
            const char* ext = type == "photo" ? ".jpg" : type == "video" ? ".mp4" : nullptr;
            const std::string path = ext ? evidencePath(id, ext) : std::string();
            if (ext && isSafeRelativePath(path) && path.find('/', 1) == std::string(kEvidencesDir).size())
                run.bench.files.put(path, "evidence " + id);
        }
    }
    const std::string original = run.storedJson();

    run.bench.files.beforeWrite = [&run](const std::string& p, const Bytes& b) { run.beforeWrite(p, b); };
    run.bench.files.beforeRemove = [&run](const std::string& p) { run.beforeRemove(p); };
    if (!run.bench.runPasses(600)) fuzz::broken("fuzz_evidence_link", "the pass does not end");
    if (!run.rewritten && run.bench.files.exists(kRecordPath) && run.storedJson() != original)
        fuzz::broken("fuzz_evidence_link", "record changed without a rewrite");
    return 0;
}
