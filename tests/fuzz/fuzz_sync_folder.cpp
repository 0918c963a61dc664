// A synchronisation pass over a data folder of damaged or hostile files: record files of any
// bytes, records holding any JSON, evidence files, odd names and places, and a platform that
// accepts, refuses or fails each request as the input says. Checked: the passes end; the progress
// never counts more reports than records, and each pass reports every record it listed once; a record file goes only
// when the platform accepted exactly what it holds; an evidence file only after its own upload succeeded and a rewrite
// put the platform's url in its place; the only writes are rewrites of listed records, each the stored record with one
// pending url replaced; the only moves take a record file that is no record into "/logs-damaged", whole.
//
// Input: a count byte N and N decision bytes (one per request, in turn), then files, each as
// name length, name, kind, content length (two bytes, little-endian), content. Kinds: 0 bytes in
// "/logs", 1 a record in "/logs" holding the content as its JSON, 2 bytes in "/evidences", 3 bytes
// at the name itself under the data folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/sync/sync_results.h"
#include "sync_fuzz_rig.h"

namespace tolmo {
namespace {

using fuzz::broken;
constexpr const char* kTarget = "fuzz_sync_folder";
constexpr std::size_t kMaxFiles = 24;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string bytes(std::size_t n) {
        n = std::min(n, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

// Each pass reports every record it listed once, and nothing after its end.
class Reports : public SyncResultSink {
public:
    explicit Reports(SyncOffLine*& sync) : sync_(sync) {}
    std::set<std::string> inPass;

    void recordReported(const std::string& record, const RecordResult&) override {
        if (!inPass.insert(record).second) broken(kTarget, "a record reported twice in one pass", record);
    }
    void passEnded() override {
        if (!sync_ || static_cast<std::int32_t>(inPass.size()) != sync_->quantityProcess)
            broken(kTarget, "a pass ended without a report of each record it listed");
        inPass.clear();
    }

private:
    SyncOffLine*& sync_;
};

struct Run {
    fuzz::SyncBench bench;
    Reports reports{bench.sync};
    std::string decisions;
    std::size_t next = 0;
    int linkCount = 0;

    std::string lastPlatformUrl;
    std::string lastUploadedFile;
    bool rewroteSinceUpload = false;
    std::set<std::string> acceptedBodies;

    std::uint8_t decision() {
        return decisions.empty() ? 0 : static_cast<std::uint8_t>(decisions[next++ % decisions.size()]);
    }

    HttpReply answer(const HttpRequest& r) {
        const std::uint8_t d = decision();
        if (r.method == "PUT") {
            lastUploadedFile.clear();
            if (d & 1) return (d & 2) ? test::FakeHttp::refused() : test::FakeHttp::status(500);
            const std::string root = bench.files.root();
            lastUploadedFile = r.bodyFile.substr(r.bodyFile.rfind(root, 0) == 0 ? root.size() : 0);
            rewroteSinceUpload = false;
            return test::FakeHttp::ok("");
        }
        if (r.url.find("/evidences/") != std::string::npos) {
            lastPlatformUrl = "https://cdn.test/ev/" + std::to_string(++linkCount) + ".jpg";
            switch (d % 6) {
                case 1:
                    return test::FakeHttp::ok(R"({"result":{"type":"E","description":"refused"}})");
                case 2:
                    return test::FakeHttp::status(401, R"({"result":{"type":"E","description":"Invalid Session"}})");
                case 3:
                    return test::FakeHttp::refused();
                case 4:
                    return test::FakeHttp::ok(R"({"result":{"type":"S"},"url_upload":"https://up.test/p"})");
                case 5:
                    return test::FakeHttp::ok("<html>busy</html>");
                default:
                    return test::FakeHttp::ok(R"({"result":{"type":"S"},"url":")" + lastPlatformUrl +
                                              R"(","url_upload":"https://up.test/p"})");
            }
        }
        if (r.url.find("/synchronize_processes_log") != std::string::npos) {
            switch (d % 4) {
                case 1:
                    return test::FakeHttp::ok(R"({"result":{"type":"E","description":"refused"}})");
                case 2:
                    return test::FakeHttp::refused();
                case 3:
                    return test::FakeHttp::status(502, "Bad gateway");
                default:
                    acceptedBodies.insert(r.body);
                    return test::FakeHttp::ok(R"({"result":{"type":"S"}})");
            }
        }
        return test::FakeHttp::refused();
    }

    std::string storedJson(const std::string& path, const char* what) {
        auto save = readRecordFile<LogSave>(bench.files, path);
        if (!save) broken(kTarget, what, path + ": " + save.error());
        return orEmpty(save->jsonHeader);
    }

    void beforeWrite(const std::string& path, const Bytes& bytes) {
        if (fuzz::startsWith(path, fuzz::kSyncResultsDir)) return;
        if (!fuzz::startsWith(path, "/logs/") || !bench.files.exists(path)) broken(kTarget, "write of no record", path);
        auto save = decodeRecord<LogSave>(bytes);
        if (!save) broken(kTarget, "rewritten record does not decode", save.error());
        const std::string before = storedJson(path, "record rewritten that did not read");
        auto b = parseJson(before);
        auto a = parseJson(orEmpty(save->jsonHeader));
        if (!b || !a) broken(kTarget, "rewritten record is no JSON", orEmpty(save->jsonHeader));
        std::string from;
        int replaced = 0;
        if (!fuzz::sameBut(*b, *a, from, lastPlatformUrl, replaced) || replaced == 0)
            broken(kTarget, "record rewritten beyond its pending url", before);
        rewroteSinceUpload = true;
    }

    // Only a record file that is no record goes aside, whole, and never over another.
    void beforeRename(const std::string& from, const std::string& to) {
        if (!fuzz::startsWith(from, "/logs/") || !fuzz::startsWith(to, "/logs-damaged/") || bench.files.exists(to))
            broken(kTarget, "a move other than a damaged record's setting aside", from + " -> " + to);
        const auto save = readRecordFile<LogSave>(bench.files, from);
        if (save && isJsonObjectText(orEmpty(save->jsonHeader))) broken(kTarget, "a readable record set aside", from);
    }

    void beforeRemove(const std::string& path) {
        if (fuzz::startsWith(path, "/logs/")) {
            if (acceptedBodies.count(storedJson(path, "unreadable record deleted")) == 0)
                broken(kTarget, "record deleted that was not accepted", path);
            return;
        }
        if (!fuzz::startsWith(path, "/evidences/")) broken(kTarget, "removal outside the records", path);
        if (path != lastUploadedFile || !rewroteSinceUpload)
            broken(kTarget, "evidence deleted before its url was stored", path);
    }
};

}  // namespace
}  // namespace tolmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolmo;
    Run run;
    Reader in{data, size};
    run.decisions = in.bytes(in.byte());
    for (std::size_t i = 0; i < kMaxFiles && in.more(); ++i) {
        const std::string name = in.bytes(in.byte());
        const std::uint8_t kind = in.byte();
        const std::size_t length = in.byte() | (static_cast<std::size_t>(in.byte()) << 8);
        std::string content = in.bytes(length);
        std::string path;
        switch (kind % 4) {
            case 0:
            case 1:
                path = std::string(kLogsDir) + "/" + name;
                break;
            case 2:
                path = std::string(kEvidencesDir) + "/" + name;
                break;
            default:
                path = "/" + name;
        }
        if (!isSafeRelativePath(path) || run.bench.files.isDirectory(path)) continue;
        if (kind % 4 == 1)
            content = encodeRecord(LogSave{"L" + std::to_string(i), kind >> 2, 3, std::move(content), "Step"});
        run.bench.files.put(path, std::move(content));
    }

    run.bench.answerWith([&run](const HttpRequest& r) { return run.answer(r); });
    run.bench.results = &run.reports;
    run.bench.files.beforeWrite = [&run](const std::string& p, const Bytes& b) { run.beforeWrite(p, b); };
    run.bench.files.beforeRemove = [&run](const std::string& p) { run.beforeRemove(p); };
    run.bench.files.beforeRename = [&run](const std::string& f, const std::string& t) { run.beforeRename(f, t); };
    SyncOffLine* sync = nullptr;
    const bool ended = run.bench.runPasses(1200, [&] {
        sync = run.bench.sync;
        if (sync->totalSynced > sync->quantityProcess) broken(kTarget, "more reports than records");
    });
    if (!ended) broken(kTarget, "the passes do not end");
    if (sync && sync->totalSynced != 0 && sync->totalSynced != sync->quantityProcess)
        broken(kTarget, "a pass ended with reports missing or late");
    if (!run.reports.inPass.empty()) broken(kTarget, "a report after the last pass ended");
    return 0;
}
