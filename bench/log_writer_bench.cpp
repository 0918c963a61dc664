// The execution-log writer against the plainest write of the same bytes: 1,000 step records
// through the writer (record text, record file encoding, a new file in "logs" replaced
// atomically) and the same 1,000 encoded files written, flushed and renamed by hand. The writer
// should keep at least 0.8 of the plain path's speed.
//
// The writer also flushes the directory after each rename, without which a power cut may lose a
// record already reported stored. The plain path does not, so a second plain path that does is
// measured too: it tells the cost of the writer's own work from the cost of that flush.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "adapters/posix_files.h"
#include "core/log/execution_log_writer.h"
#include "core/log/log_record_text.h"
#include "core/platform/guids.h"
#include "core/platform/ports.h"
#include "core/records/local_records.h"
#include "core/screens/service_ports.h"
#include "support/ratio_report.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRecords = 1000;
constexpr int kRounds = 10;  // writer and plain path take turns, so drift of the disk hits both

// A step record of ordinary size: a few contents, one help entry, two evidence entries, notes.
tolmo::StepRecord sampleRecord() {
    tolmo::StepRecord r;
    r.run = {"3f2a9c1e-8d4b-4e6f-9a7c-2b1d0e5f6a7b", 44, 9};
    r.kind = "normal";
    r.stepsId = "step-0042";
    r.name = "Check the burner flame and the gas pressure";
    r.createdAt = "2026-03-14 09:00:05.250";
    r.updatedAt = "2026-03-14 09:00:30.000";
    r.author = {17, "Ana Souza", "ana@example.com"};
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
        R"({"id":"9b1c","steps_id":"step-0042","name":"Check - HELP","steps_type":"normal","created_at":"2026-03-14 09:00:05.250","created_by":{"id":17,"name":"Ana Souza","email":"ana@example.com"},"updated_at":"2026-03-14 09:00:10.000","updated_by":{"id":17,"name":"Ana Souza","email":"ana@example.com"},"helps":{"json":[{"id":"h1","type":"T","title":"Tip","content_long":"Use the mirror."}]}})";
    for (int i = 0; i < 2; ++i)
        r.evidenceEntries.push_back(
            R"({"id":"e)" + std::to_string(i) +
            R"(","evidence_type":"photo","created_at":"2026-03-14 09:00:20.000","created_by":{"id":17,"name":"Ana Souza","email":"ana@example.com"},"url":"photo?e)" +
            std::to_string(i) + R"("})");
    r.notes = "Seal worn, replaced.";
    r.complianceMark = 1;
    return r;
}

// A fresh folder beside the benchmark (on the disk the build lives on, not a memory file system).
struct Folder {
    fs::path path = fs::current_path() / ("log-writer-bench-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path / "logs");
    }
    ~Folder() { fs::remove_all(path); }
};

double writerSeconds(tolmo::ExecutionLogWriter& writer, const tolmo::StepRecord& record, int count) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        if (!writer.writeStep(record)) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// write, fsync, close, rename: nothing else (then, when asked, fsync of the directory).
double plainSeconds(const fs::path& logs, const tolmo::Bytes& bytes, tolmo::Guids& guids, int count, bool syncDir) {
    const int dir = syncDir ? ::open(logs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (syncDir && dir < 0) return -1;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        const std::string name = guids.newGuid() + ".kro";
        const std::string temp = (logs / ("." + name + ".tmp")).string();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        const bool ok =
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok || ::rename(temp.c_str(), (logs / name).c_str()) != 0) return -1;
        if (syncDir && ::fsync(dir) != 0) return -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (dir >= 0) ::close(dir);
    return seconds;
}

void BM_LogWriterAgainstPlainWrites(benchmark::State& state) {
    const tolmo::StepRecord record = sampleRecord();
    const tolmo::Bytes bytes = tolmo::encodeRecord(
        tolmo::LogSave{record.run.logId, record.run.processId, record.run.processRevisionsId,
                       tolmo::stepRecordJson(record, "0c9e7d2a-5b3f-4a1e-8c6d-9f0b2e4a7c15"), "Normal"});
    double writer = 0;
    double plain = 0;
    double plainSynced = 0;
    for (auto _ : state) {
        Folder folder;
        tolmo::PosixFiles files(folder.path.string());
        tolmo::RandomGuids guids;
        tolmo::Ports ports;
        ports.files = &files;
        ports.guids = &guids;
        tolmo::ExecutionLogWriter log(tolmo::logWriterPorts(ports, guids));
        double w = 0;
        double p = 0;
        double ps = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double a = writerSeconds(log, record, kRecords / kRounds);
            const double b = plainSeconds(folder.path / "logs", bytes, guids, kRecords / kRounds, false);
            const double c = plainSeconds(folder.path / "logs", bytes, guids, kRecords / kRounds, true);
            if (a < 0 || b < 0 || c < 0) {
                state.SkipWithError("a record could not be written");
                return;
            }
            w += a;
            p += b;
            ps += c;
        }
        state.SetIterationTime(w + p + ps);
        writer += w;
        plain += p;
        plainSynced += ps;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bytes_per_record"] = static_cast<double>(bytes.size());
    state.counters["writer_ms_per_1000"] = writer / n * 1e3;
    state.counters["plain_ms_per_1000"] = plain / n * 1e3;
    state.counters["plain_dir_flush_ms_per_1000"] = plainSynced / n * 1e3;
    // Speed of the writer as a share of each plain path's: plain time over writer time.
    tolmo::bench::reportRatioAtLeast(state, "log_writer writer/plain speed", plain / writer, 0.8);
    tolmo::bench::reportRatioAtLeast(state, "log_writer writer/plain-with-directory-flush speed", plainSynced / writer,
                                     0.8);
}
BENCHMARK(BM_LogWriterAgainstPlainWrites)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
