// The home screen's synchronisation of 5,000 stored log records without evidence against a plain
// concurrent client posting the same bodies, in the same run, to the same platform-sim.
//
// The module runs in this process on the real adapters, its frame loop paced as the application's
// 60 Hz timer paces it; the records are written by the App's own log writer. The pass is timed from
// the call that starts it to the end of the frame it ended in. Before and after it, libcurl's multi
// interface, waiting on its sockets, posts every stored body with the same headers over the same
// 3 connections of the synchronisation's lane, every post answered 50 ms late as on a mobile link;
// the mean of those two is the baseline (a first, untimed round warms
// platform-sim up). After each round platform-sim must hold every record once more, so a fast pass
// that lost or repeated records fails.
//
// Run under scripts/platform-sim-run (the bench_sync target does).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/log/execution_log_writer.h"
#include "support/plain_http.h"
#include "support/sync_app.h"
#include "support/sync_fixture.h"

namespace {

using namespace tolmo::bench;

constexpr int kRecords = 5000;
constexpr double kLimitSeconds = 300;
constexpr long kConnections = 3;  // the module's share of connections for the synchronisation
// Every record post answered this late (a mobile link); SYNC_BENCH_LATENCY_MS sets another.
constexpr int kLatencyMs = 50;
constexpr long kPostTimeoutMs = 30000;  // as the module's record post
// Process and revision of the demo data set, so that platform-sim accepts the records.
constexpr std::int32_t kProcess = 41;
constexpr std::int32_t kRevision = 6;

// A step record of ordinary size without evidence: a few contents, one help entry, notes.
tolmo::StepRecord stepRecord(int n) {
    tolmo::StepRecord r;
    r.run = {"7d3c1b2a-4e5f-4a6b-8c7d-9e0f1a2b3c4d", kProcess, kRevision};
    r.kind = "normal";
    r.stepsId = "step-" + std::to_string(n);
    r.name = "Check the burner flame and the gas pressure";
    r.createdAt = "2026-03-14 09:00:05.250";
    r.updatedAt = "2026-03-14 09:00:30.000";
    r.author = {7, "Ana Souza", "ana.souza@tolmo.example"};
    std::string contents = "[";
    for (int i = 0; i < 4; ++i) {
        if (i) contents += ",";
        contents +=
            R"({"id":"c)" + std::to_string(i) + R"(","type":"T","title":"Item","name":"","url":"","position":)" +
            std::to_string(i + 1) +
            R"(,"content_short":"","content_long":"Look at the flame through the window; it should be blue and steady.","information":""})";
    }
    r.contentsJson = contents + "]";
    r.helpEntries =
        R"({"id":"9b1c","steps_id":"step-0042","name":"Check - HELP","steps_type":"normal","created_at":"2026-03-14 09:00:05.250","created_by":{"id":7,"name":"Ana Souza","email":"ana.souza@tolmo.example"},"updated_at":"2026-03-14 09:00:10.000","updated_by":{"id":7,"name":"Ana Souza","email":"ana.souza@tolmo.example"},"helps":{"json":[{"id":"h1","type":"T","title":"Tip","content_long":"Use the mirror."}]}})";
    r.notes = "Seal worn, replaced.";
    r.complianceMark = 1;
    return r;
}

int failWith(const std::string& why) {
    std::fprintf(stderr, "bench_sync_records: %s\n", why.c_str());
    return 1;
}

// Every id accepted exactly `times` times, and nothing else accepted.
std::string checkReceived(const SimAddress& sim, const std::vector<std::string>& ids, int times) {
    std::string error;
    const nlohmann::json got = received(sim.url, error);
    if (!error.empty()) return error;
    int others = 0;
    int wrong = 0;
    std::string example;
    for (const auto& [id, n] : acceptedPosts(got, ids, others))
        if (n != times && wrong++ == 0) example = id + " accepted " + std::to_string(n) + " times";
    if (wrong || others)
        return std::to_string(wrong) + " records not accepted " + std::to_string(times) + " times (" + example + "), " +
               std::to_string(others) + " other records accepted";
    return {};
}

// The connections platform-sim saw the record posts come over since the request numbered `after`;
// `after` moves past them. -1 when the log cannot be read.
long connectionsSince(const SimAddress& sim, long long& after) {
    std::string error;
    const std::string body = getBody(sim.url + "/__admin/requests?path=/processes/*/synchronize_processes_log", error);
    const nlohmann::json log = nlohmann::json::parse(body, nullptr, false);
    if (!error.empty() || !log.is_object() || !log.contains("requests")) return -1;
    std::set<long long> seen;
    long long last = after;
    for (const auto& r : log["requests"]) {
        const long long seq = r.value("seq", 0LL);
        if (seq <= after) continue;
        seen.insert(r.value("connection", 0LL));
        last = std::max(last, seq);
    }
    after = last;
    return static_cast<long>(seen.size());
}

}  // namespace

int main() {
    const SimAddress sim = simFromEnvironment();
    if (!sim.error.empty()) return failWith(sim.error);
    WorkFolder work("sync-records-bench");
    const std::string device = work.path + "/device";

    const char* latencyText = std::getenv("SYNC_BENCH_LATENCY_MS");
    const int latencyMs = latencyText ? std::atoi(latencyText) : kLatencyMs;
    if (latencyMs > 0) {
        const std::string fault = R"({"kind":"shape","path":"/processes/*/synchronize_processes_log","delay_ms":)" +
                                  std::to_string(latencyMs) + R"(,"count":-1})";
        const PlainRun armed =
            postAll({{sim.url + "/__admin/faults", fault}}, {"Content-Type: application/json"}, 1, kPostTimeoutMs);
        if (armed.ok != 1) return failWith("the latency was not armed: " + armed.firstError);
    }

    SyncApp app(device, sim.link);
    if (std::string e = app.reachHome(); !e.empty()) return failWith(e);
    for (int n = 0; n < kRecords; ++n)
        if (tolmo::Status s = app.logWriter().writeStep(stepRecord(n)); !s) return failWith(s.error());
    std::string error;
    const std::vector<StoredRecord> stored = storedRecords(device, error);
    if (!error.empty()) return failWith(error);
    if (stored.size() != kRecords) return failWith("stored " + std::to_string(stored.size()) + " records");
    std::vector<std::string> ids;
    std::vector<PlainPost> posts;
    std::size_t bytes = 0;
    for (const StoredRecord& r : stored) {
        ids.push_back(r.id);
        posts.push_back({sim.url + r.postPath, r.body});
        bytes += r.body.size();
    }

    // The plain client goes before and after the pass, so that a drift of the machine's load
    // weighs on both sides; each round must leave every record accepted once more.
    int rounds = 0;
    long long seen = 0;
    std::vector<long> plainConnections;
    const auto plainRound = [&](double& seconds) -> std::string {
        const PlainRun plain = postAll(
            posts,
            {"Content-Type: application/json", "X-Requested-With: XMLHttpRequest", "Authorization: " + sim.token},
            kConnections, kPostTimeoutMs);
        if (plain.ok != posts.size())
            return "the plain client had " + std::to_string(posts.size() - plain.ok) +
                   " failed posts: " + plain.firstError;
        seconds = plain.seconds;
        plainConnections.push_back(connectionsSince(sim, seen));
        if (std::string e = checkReceived(sim, ids, ++rounds); !e.empty()) return "after the plain client: " + e;
        return {};
    };
    double warmUp = 0;
    double plainBefore = 0;
    double plainAfter = 0;
    // The first round of a new platform-sim runs slower; it is left out.
    if (std::string e = plainRound(warmUp); !e.empty()) return failWith(e);
    if (std::string e = plainRound(plainBefore); !e.empty()) return failWith(e);

    const SyncPass pass = app.syncPass(kLimitSeconds);
    const long appConnections = connectionsSince(sim, seen);
    std::printf(
        "sync of %d records (%.0f bytes each on average), home screen at 60 Hz: %.3f s, %zu frames "
        "(longest %.1f ms, 95th percentile %.1f ms)\n",
        kRecords, static_cast<double>(bytes) / kRecords, pass.seconds, pass.frameMs.size(), quantile(pass.frameMs, 1),
        quantile(pass.frameMs, 0.95));
    std::fprintf(stderr, "pass on the steady clock: %.6f,%.6f\n", pass.startedAt, pass.startedAt + pass.seconds);
    std::fflush(stdout);
    if (!pass.ended)
        return failWith("the pass did not end within " + std::to_string(static_cast<int>(kLimitSeconds)) + " s");
    if (pass.failed || pass.storedLeft != 0)
        return failWith("the pass failed, " + std::to_string(pass.storedLeft) + " records left on the device");
    if (std::string e = checkReceived(sim, ids, ++rounds); !e.empty()) return failWith("after the pass: " + e);

    if (std::string e = plainRound(plainAfter); !e.empty()) return failWith(e);
    const double plain = (plainBefore + plainAfter) / 2;
    std::printf(
        "plain curl multi client, same bodies, %ld connections: %.3f s (%.3f s before the pass, %.3f s after)\n",
        kConnections, plain, plainBefore, plainAfter);
    std::printf("%d ms latency per post; ratio plain/app: %.2f (aim >= 0.8)\n", latencyMs, plain / pass.seconds);
    std::printf("connections the posts came over: plain %ld before, app %ld, plain %ld after\n",
                plainConnections.size() > 1 ? plainConnections[1] : -1L, appConnections,
                plainConnections.size() > 2 ? plainConnections[2] : -1L);
    // The pass may also reuse a connection another lane of the app opened before it (at most one
    // per lane), never open new ones as it goes.
    for (long c : plainConnections)
        if (appConnections < 0 || c < 0 || appConnections > c + 2)
            return failWith("the pass opened connections the plain client did not need");
    std::printf("platform-sim holds every one of the %d records once from each round (%.3f s the first, left out)\n",
                kRecords, warmUp);
    return 0;
}
