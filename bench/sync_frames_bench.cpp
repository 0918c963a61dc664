// Frames of the home screen while its synchronisation uploads 20 records, each holding one photo
// of 5 MB: every App::frame of the pass is timed on the frame thread, and the longest frame and the
// 95th percentile are printed (aim: at most 50 ms each), with the pass's total time.
//
// The module runs in this process on the real adapters, its frame loop paced as the application's
// 60 Hz timer paces it; the records are written by the App's own log writer and the photos lie in
// the data folder as a capture leaves them. Afterwards platform-sim must hold every record once,
// naming its photo's platform address, and serve each photo with the bytes that were stored.
//
// Run under scripts/platform-sim-run (the bench_sync target does).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/log/execution_log_writer.h"
#include "core/log/log_entries.h"
#include "support/plain_http.h"
#include "support/sync_app.h"
#include "support/sync_fixture.h"

namespace {

using namespace tolmo::bench;

constexpr int kRecords = 20;
constexpr std::size_t kPhotoBytes = std::size_t{5} << 20;
constexpr double kAimMs = 50;
constexpr double kLimitSeconds = 300;
constexpr std::int32_t kProcess = 41;
constexpr std::int32_t kRevision = 6;

struct Photo {
    std::string evidenceId;
    std::uint64_t hash = 0;
};

std::string evidenceId(int n) {
    char id[40];
    std::snprintf(id, sizeof id, "5d0c9a7e-1b2f-4c3d-8e4f-%012d", n);
    return id;
}

// Bytes no other photo of the run has.
std::string photoBytes(int n) {
    std::mt19937_64 random(static_cast<std::uint64_t>(n) * 7919 + 1);
    std::string bytes(kPhotoBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t v = random();
        for (std::size_t k = 0; k < 8 && i + k < bytes.size(); ++k) bytes[i + k] = static_cast<char>(v >> (8 * k));
    }
    return bytes;
}

tolmo::StepRecord photoRecord(int n, const std::string& evidence) {
    tolmo::StepRecord r;
    r.run = {"2a9e4c6b-8d1f-4b3a-9c5e-7f0a1b2c3d4e", kProcess, kRevision};
    r.kind = "normal";
    r.stepsId = "step-photo-" + std::to_string(n);
    r.name = "Photo of the gauge";
    r.createdAt = "2026-03-14 09:00:05.250";
    r.updatedAt = "2026-03-14 09:00:30.000";
    r.author = {7, "Ana Souza", "ana.souza@tolmo.example"};
    r.contentsJson =
        R"([{"id":"c1","type":"T","title":"Gauge","name":"","url":"","position":1,"content_short":"","content_long":"Take a photo of the pressure gauge.","information":""}])";
    r.evidenceEntries = {tolmo::evidenceEntryJson(evidence, "photo", "2026-03-14 09:00:20.000", r.author)};
    return r;
}

int failWith(const std::string& why) {
    std::fprintf(stderr, "bench_sync_frames: %s\n", why.c_str());
    return 1;
}

// Every record accepted once with its photo's platform address, every photo uploaded once and
// served with the bytes stored.
std::string checkReceived(const SimAddress& sim, const std::vector<std::string>& ids,
                          const std::vector<Photo>& photos) {
    std::string error;
    const nlohmann::json got = received(sim.url, error);
    if (!error.empty()) return error;
    int others = 0;
    for (const auto& [id, n] : acceptedPosts(got, ids, others))
        if (n != 1) return "record " + id + " accepted " + std::to_string(n) + " times";
    if (others) return std::to_string(others) + " other records accepted";
    for (const Photo& photo : photos) {
        std::vector<nlohmann::json> links;
        for (const auto& e : got.value("evidences", nlohmann::json::array()))
            if (e.value("evidence_id", "") == photo.evidenceId) links.push_back(e);
        if (links.size() != 1)
            return "photo " + photo.evidenceId + " linked " + std::to_string(links.size()) + " times";
        const nlohmann::json& link = links.front();
        if (!link.value("uploaded", false) || !link.value("content_matches_upload", false) ||
            link.value("upload_size", std::size_t{0}) != kPhotoBytes)
            return "photo " + photo.evidenceId + " not uploaded whole: " + link.dump();
        const std::string url = link.value("url", "");
        const std::string served = getBody(url, error);
        if (!error.empty()) return error;
        if (hashBytes(served) != photo.hash) return "platform-sim serves other bytes for " + photo.evidenceId;
        bool named = false;
        for (const auto& log : got["logs"]) {
            if (!log.value("accepted", false)) continue;
            const nlohmann::json body = nlohmann::json::parse(log.value("body", ""), nullptr, false);
            if (!body.is_object()) continue;
            const nlohmann::json& evidences = body["logs_step"]["evidences"];
            if (evidences.is_array() && evidences.size() == 1 && evidences[0].value("id", "") == photo.evidenceId)
                named = evidences[0].value("url", "") == url;
        }
        if (!named) return "the record of " + photo.evidenceId + " was not posted with " + url;
    }
    return {};
}

}  // namespace

int main() {
    const SimAddress sim = simFromEnvironment();
    if (!sim.error.empty()) return failWith(sim.error);
    WorkFolder work("sync-frames-bench");
    const std::string device = work.path + "/device";

    SyncApp app(device, sim.link);
    if (std::string e = app.reachHome(); !e.empty()) return failWith(e);
    std::filesystem::create_directories(device + "/evidences");
    std::vector<Photo> photos;
    for (int n = 0; n < kRecords; ++n) {
        Photo photo{evidenceId(n), 0};
        const std::string bytes = photoBytes(n);
        photo.hash = hashBytes(bytes);
        std::ofstream file(device + "/evidences/" + photo.evidenceId + ".jpg", std::ios::binary);
        if (!(file << bytes) || !file.flush()) return failWith("photo " + photo.evidenceId + " not written");
        if (tolmo::Status s = app.logWriter().writeStep(photoRecord(n, photo.evidenceId)); !s)
            return failWith(s.error());
        photos.push_back(photo);
    }
    std::string error;
    std::vector<std::string> ids;
    for (const StoredRecord& r : storedRecords(device, error)) ids.push_back(r.id);
    if (!error.empty()) return failWith(error);
    if (ids.size() != kRecords) return failWith("stored " + std::to_string(ids.size()) + " records");

    const SyncPass pass = app.syncPass(kLimitSeconds);
    if (pass.frameMs.empty()) return failWith("no pass ran");
    std::size_t over = 0;
    for (double ms : pass.frameMs) over += ms > kAimMs;
    std::printf("sync of %d records with one %zu MB photo each, home screen at 60 Hz: %.3f s, %zu frames\n", kRecords,
                kPhotoBytes >> 20, pass.seconds, pass.frameMs.size());
    std::printf("frame time: longest %.1f ms, 95th percentile %.1f ms, median %.1f ms (aim <= %.0f ms)\n",
                quantile(pass.frameMs, 1), quantile(pass.frameMs, 0.95), quantile(pass.frameMs, 0.5), kAimMs);
    std::printf("frames over %.0f ms: %zu\n", kAimMs, over);
    std::fprintf(stderr, "pass on the steady clock: %.6f,%.6f\n", pass.startedAt, pass.startedAt + pass.seconds);
    std::fflush(stdout);
    if (!pass.ended)
        return failWith("the pass did not end within " + std::to_string(static_cast<int>(kLimitSeconds)) + " s");
    if (pass.failed || pass.storedLeft != 0)
        return failWith("the pass failed, " + std::to_string(pass.storedLeft) + " records left on the device");
    if (std::string e = checkReceived(sim, ids, photos); !e.empty()) return failWith(e);
    std::printf("platform-sim holds all %d records and serves every photo with its bytes\n", kRecords);
    return 0;
}
