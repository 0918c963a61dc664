#pragma once
// The home screen's synchronisation through the App, on fakes and a virtual clock: stored records
// and evidence files in a fake data folder, and a platform whose link, upload and record-post
// answers a test can replace.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/screens/app.h"
#include "core/screens/home_screen.h"
#include "core/session/config.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/screen.h"
#include "support/fake_ports.h"
#include "support/signed_in.h"
#include "support/test_support.h"

namespace tolmo::test {

inline constexpr const char* kSyncBase = "https://platform.test/api";
inline constexpr const char* kSyncToken = "eyJhbGciOiJIUzI1NiJ9.sync-t0k3n";
inline constexpr const char* kSyncLogId = "LOG-1";
inline constexpr std::int32_t kSyncProcess = 7;
inline constexpr std::int32_t kSyncRevision = 3;

// The 7 and 3 are written out here and in linkUrl(), so they must agree with kSyncProcess and
// kSyncRevision, which addRecord() stores; the same holds for LOG-1 and kSyncLogId.
inline const std::string kPostUrl = std::string(kSyncBase) + "/processes/7/revisions/3/synchronize_processes_log";

inline std::string linkUrl(const std::string& evidenceId) {
    return std::string(kSyncBase) + "/processes/7/revisions/3/logs/LOG-1/evidences/" + evidenceId;
}
// Where the fake platform keeps an evidence and where it takes its upload.
inline std::string platformUrl(const std::string& evidenceId) {
    return "https://cdn.test/ev/" + evidenceId + ".jpg";
}
inline std::string uploadUrl(const std::string& evidenceId) {
    return "https://up.test/put/" + evidenceId;
}

// A step record whose evidences carry these urls ("photo?ID" pending, anything else uploaded).
inline std::string stepRecord(const std::string& id, const std::vector<std::string>& urls) {
    // Urls go in as given, without JSON escaping, so one that holds a quote must arrive already
    // escaped. Two urls get the ids ev1 and ev2; an empty list gives an empty array.
    std::string evidences;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        if (i) evidences += ",";
        evidences +=
            R"({"id":"ev)" + std::to_string(i + 1) +
            R"(","evidence_type":"photo","created_at":"2026-03-01 10:00:00.000","created_by":{"id":7,"name":"Ana","email":"ana@acme.test"},"url":")" +
            urls[i] + R"("})";
    }
    return R"({"log_type":"step","id":")" + id + R"(","logs_step":{"id":")" + id +
           R"(","name":"Photo of the gauge","evidences":[)" + evidences + R"(],"input_value":""}})";
}

struct SyncRig : FakePorts {
    Frames f;
    std::unique_ptr<App> app;
    // Not owned here: the Home factory fills it in, so it is null until that has run.
    SyncOffLine* sync = nullptr;

    // The platform's answers; each gets the request as sent.
    std::function<HttpReply(const HttpRequest&)> onLink = [](const HttpRequest& r) {
        // The id is whatever follows the last slash: a request ending in /evidences/G1 gives G1,
        // and the reply names platformUrl("G1") for the record and uploadUrl("G1") for the file.
        const std::string id = r.url.substr(r.url.rfind('/') + 1);
        return FakeHttp::ok(R"({"result":{"type":"S"},"url":")" + platformUrl(id) + R"(","url_upload":")" +
                            uploadUrl(id) + R"("})");
    };
    std::function<HttpReply(const HttpRequest&)> onUpload = [](const HttpRequest&) { return FakeHttp::ok(""); };
    std::function<HttpReply(const HttpRequest&)> onPost = [](const HttpRequest&) {
        return FakeHttp::ok(R"({"result":{"type":"S"}})");
    };

    SyncRig() {
        writeRecordFile(files, instructionPath(), Instruction{"NO"});
        http.setHandler([this](const HttpRequest& r) {
            if (r.method == "PUT") return onUpload(r);
            if (r.url.find("/evidences/") != std::string::npos) return onLink(r);
            if (r.url.find("/synchronize_processes_log") != std::string::npos) return onPost(r);
            return FakeHttp::ok(R"({"result":{"type":"S"}})");
        });
        app = std::make_unique<App>(ports, f.scheduler);
        signIn(app->ensureConfig(), {.link = kSyncBase, .jwt = kSyncToken});
        app->addScreen("Home", [this](App& a) {
            HomeScreen h = makeHomeScreen(a);
            sync = h.sync;
            return std::move(h.screen);
        });
    }

    // Stores a record as the log writer leaves it: "/logs/NAME.kro".
    std::string addRecord(const std::string& name, const std::string& json, const std::string& label = "Step") {
        // The JSON is not parsed on the way in, so a test can also store text that is not JSON.
        const std::string path = std::string(kLogsDir) + "/" + name + kRecordExtension;
        writeRecordFile(files, path, LogSave{kSyncLogId, kSyncProcess, kSyncRevision, json, label});
        return path;
    }
    std::string addPhoto(const std::string& evidenceId, std::string bytes) {
        // The id must be the one after the question mark in the record: photo?G1 needs a photo
        // added as G1.
        const std::string path = evidencePath(evidenceId, ".jpg");
        files.put(path, std::move(bytes));
        return path;
    }
    // The record JSON stored at `path` now, or "<gone>".
    std::string storedJson(const std::string& path) {
        if (!files.exists(path)) return "<gone>";
        auto save = readRecordFile<LogSave>(files, path);
        return save ? orEmpty(save->jsonHeader) : "<unreadable>";
    }

    void start() { app->start("Home"); }
    void run(double seconds) {
        // Rounds to the nearest whole frame, because plain truncation could lose one when the
        // division lands just below an integer. With frames of 0.02 s, 0.1 s would give 5.
        const int n = static_cast<int>(seconds / f.frameSeconds + 0.5);
        for (int i = 0; i < n; ++i) step();
    }
    void step() {
        // The clock moves first, so the frame already sees the new time.
        f.clock.advance(Seconds{f.frameSeconds});
        app->frame();
    }

    Node& node(const std::string& name) {
        Node* n = app->screen() ? app->screen()->find(name) : nullptr;
        if (!n) throw std::runtime_error("no node " + name);
        return *n;
    }
    bool shown(const std::string& name) { return node(name).visible(); }
    // "idle", "running" or "failed", from what the sync area's elements are set to show (the
    // activities panel itself may still be opening).
    std::string area() {
        // Any combination outside the three known ones gives "mixed", so a half-switched area
        // fails a comparison instead of passing for a valid state.
        const bool button = node("btSync").active, bar = node("progressSync").active;
        const bool failure = node("error").active, none = node("noActivities").active;
        if (!button && none) return "idle";
        if (button && failure && !bar && !none) return "failed";
        if (button && !failure && bar && !none) return "running";
        return "mixed";
    }
    double progress() { return node("progressSync").value; }

    // The requests of the synchronisation, in order, as "METHOD URL".
    std::vector<std::string> syncRequests() {
        std::vector<std::string> out;
        for (const HttpRequest& r : http.requests())
            if (r.method == "PUT" || r.url.find("/processes/") != std::string::npos)
                out.push_back(r.method + " " + r.url);
        return out;
    }
    const HttpRequest& lastRequest(const std::string& url) {
        // The last match wins, so after a retry this is the newest attempt at that url.
        const HttpRequest* found = nullptr;
        for (const HttpRequest& r : http.requests())
            if (r.url == url) found = &r;
        if (!found) throw std::runtime_error("no request to " + url);
        return *found;
    }
};

}  // namespace tolmo::test
