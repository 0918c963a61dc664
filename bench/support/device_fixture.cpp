/*
 * Fills a data directory with saved processes, execution-log runs, photos and, if asked, the
 * results of a failed pass, all sized by the given shape. Small builders make the JSON, times and
 * bytes from ids and counters, so equal shapes give equal contents. One object carries the file
 * adapter, the log writer and the running totals through the writes, and those totals also decide
 * when to stop and which steps get a photo. The order matters: directories come first, and the
 * results are built last from the record files then on disk. The first failed write ends the work,
 * leaving its message in the returned totals.
 */
#include "support/device_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "adapters/posix_files.h"
#include "core/log/execution_log_writer.h"
#include "core/log/log_entries.h"
#include "core/platform/guids.h"
#include "core/records/local_records.h"
#include "core/records/process_summary.h"
#include "core/records/record_files.h"
#include "core/sync/sync_off_line.h"
#include "core/sync/sync_results.h"

namespace tolmo::bench {

namespace {

constexpr std::int32_t kFirstProcessId = 1000;
constexpr std::int32_t kRevision = 3;

// Its id and name are the ones savedProcess gives as creator, so log records and saved processes
// agree on who made them.
const records::LogCreatedBy kAuthor{7, "Ana Souza", "ana.souza@tolmo.example"};

// GUIDs of the same form as the module's own, from a seeded generator.
class Guids {
public:
    std::string next() {
        char text[40];
        // Two draws fill one id: a gives the first three groups, b the last two. The fixed 4 and 8
        // set the version and variant digits, and the masks keep each group to its width, so the
        // text is 36 characters and fits the buffer.
        const std::uint64_t a = random_(), b = random_();
        std::snprintf(text, sizeof text, "%08x-%04x-4%03x-8%03x-%012llx", static_cast<unsigned>(a >> 32),
                      static_cast<unsigned>(a >> 16) & 0xffff, static_cast<unsigned>(a) & 0xfff,
                      static_cast<unsigned>(b >> 48) & 0xfff, static_cast<unsigned long long>(b & 0xffffffffffffULL));
        return text;
    }

private:
    // The fixed seed makes the sequence of ids the same for each laying, so a run or photo gets
    // the same id again as long as the order of the calls to next() is unchanged.
    std::mt19937_64 random_{20260314};
};

// "2026-MM-DD HH:MM:SS.000" of minute `minute` of run `run`'s day: eight runs a day from 07:00.
std::string runTime(int run, int minute) {
    // Run 13 at minute 75 falls on day index 1 with start hour 12. The minutes carry into the hour
    // and the seconds are 169 % 60 = 49, giving 13:15:49 on the second day of the first month.
    // Days stop at 28 so that the date exists in every month.
    const int day = run / 8;
    const int hour = 7 + run % 8;
    char text[32];
    std::snprintf(text, sizeof text, "2026-%02d-%02d %02d:%02d:%02d.000", 1 + (day / 28) % 12, 1 + day % 28,
                  hour + minute / 60, minute % 60, (run * 13) % 60);
    return text;
}

std::string processName(std::int32_t id) {
    static const char* const kinds[] = {"Pump inspection", "Valve swap", "Burner check", "Compressor service",
                                        "Boiler blow-down"};
    return std::string(kinds[id % 5]) + " " + std::to_string(id);
}

std::string contentsJson(int step) {
    std::string contents = "[";
    for (int i = 0; i < 3; ++i) {
        if (i) contents += ",";
        contents += R"({"id":"c)" + std::to_string(i) +
                    R"(","type":"T","title":"Item","name":"","url":"","position":)" + std::to_string(i + 1) +
                    R"(,"content_short":"","content_long":"Step )" + std::to_string(step) +
                    R"(: look at the flame through the window; it should be blue and steady.","information":""})";
    }
    return contents + "]";
}

// A steps reply of about `bytes`: steps of four long texts each, one after another.
std::string stepsJson(std::int32_t processId, std::size_t bytes) {
    // The opening text counts towards the size, which is tested before each step. The result
    // therefore passes the target by at most one step and the closing brackets, and a target of 0
    // gives an empty list.
    std::string steps = R"({"result":{"type":"S"},"steps":[)";
    for (int n = 0; steps.size() < bytes; ++n) {
        if (n) steps += ",";
        steps += R"({"id":"s)" + std::to_string(processId) + "-" + std::to_string(n) +
                 R"(","type":"normal","name":"Step )" + std::to_string(n) + R"(","contents":)" + contentsJson(n) + "}";
    }
    return steps + "]}";
}

std::string diagramJson(int steps) {
    // Links the steps in one chain, so 40 gives 40 links, from s0 to s40.
    std::string diagram = R"({"result":{"type":"S"},"diagram":[)";
    for (int n = 0; n < steps; ++n) {
        if (n) diagram += ",";
        diagram += R"({"from":"s)" + std::to_string(n) + R"(","to":"s)" + std::to_string(n + 1) + R"("})";
    }
    return diagram + "]}";
}

ProcessSave savedProcess(std::int32_t id, std::size_t stepsBytes) {
    ProcessSave s;
    s.processId = id;
    s.processCustomersProcessesId = "CP-" + std::to_string(id);
    s.processName = processName(id);
    s.processCertificationCycle = 12;
    s.processAssetsId = 500 + id % 40;
    s.processAssetsName = "Asset " + std::to_string(500 + id % 40);
    s.processProcessesTypesId = 1 + id % 2;
    s.processProcessesTypesName = id % 2 ? "Inspection" : "Maintenance";
    s.processRevisionsId = kRevision;
    // The day is pasted together from digits: 1 + id % 9 stays within 1 to 9 after the "0", and id
    // % 10 on the next line within 0 to 9 after the "1", so both remain two-digit days.
    s.processRevisionsCreatedAt = "2025-11-0" + std::to_string(1 + id % 9) + " 08:00:00";
    s.processRevisionsUpdatedAt = "2025-12-1" + std::to_string(id % 10) + " 16:30:00";
    s.processRevisionsDuration = "00:45:00";
    s.processRevisionsProcessesStatusId = 1;
    s.processRevisionsProcessesStatusName = "Active";
    s.processRevisionsCreatedByUserId = 7;
    s.processRevisionsCreatedByUserName = "Ana Souza";
    s.processRevisionsUpdatedByUserId = 9;
    s.processRevisionsUpdatedByUserName = "Bruno Lima";
    s.processCreatedByUserId = 7;
    s.processCreatedByUserName = "Ana Souza";
    s.processUpdatedByUserId = 9;
    s.processUpdatedByUserName = "Bruno Lima";
    s.jsonSteps = stepsJson(id, stepsBytes);
    s.jsonDiagram = diagramJson(40);
    return s;
}

// Keeps the low eight bits of one draw per byte. The same size and seed give the same bytes, so
// callers pass a different seed for each file they want to differ.
std::string bytesOf(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Initialised by position in layDevice, so the order of these members must match the list there.
// The references must outlive this object.
struct Laying {
    Files& files;
    ExecutionLogWriter& writer;
    const DeviceShape& shape;
    Guids guids;
    LaidDevice laid;

    bool check(const Status& s, const std::string& what) {
        if (s) return true;
        // Overwrites any earlier message, so callers have to stop at the first false for the first
        // error to be the one reported.
        laid.error = what + ": " + s.error();
        return false;
    }

    // Asset, type and name come from the process id by the same formulas as in savedProcess, so a
    // header matches its saved process. A change to one needs the same change in the other.
    bool header(const LogRun& run, int r, std::int32_t processId) {
        HeaderRecord h;
        h.run = run;
        h.content.type = "official";
        h.content.processes_id = processId;
        h.content.processes_name = processName(processId);
        h.content.processes_revisions_id = kRevision;
        h.content.processes_status_id = 1;
        h.content.processes_status_name = "Active";
        h.content.duration = "00:45:00";
        h.content.customers_processes_id = "CP-" + std::to_string(processId);
        h.content.name = processName(processId);
        h.content.assets_id = 500 + processId % 40;
        h.content.assets_name = "Asset " + std::to_string(500 + processId % 40);
        h.content.processes_types_id = 1 + processId % 2;
        h.content.created_at = runTime(r, 0);
        h.content.created_by = kAuthor;
        h.content.updated_at = runTime(r, 0);
        h.content.updated_by = {kAuthor.id, kAuthor.name, kAuthor.email};
        h.content.customers_id = 2;
        h.jsonDiagram = diagramJson(40);
        return check(writer.writeHeader(h), "header of run " + std::to_string(r));
    }

    bool step(const LogRun& run, int r, int n, const std::string& kind) {
        StepRecord s;
        s.run = run;
        s.kind = kind;
        s.stepsId = "s" + std::to_string(run.processId) + "-" + std::to_string(n);
        s.name = kind == "normal" ? "Check the burner flame, step " + std::to_string(n) : "";
        s.createdAt = runTime(r, n);
        s.updatedAt = runTime(r, n + 1);
        s.author = kAuthor;
        if (kind == "normal") {
            s.contentsJson = contentsJson(n);
            s.notes = n % 3 == 0 ? "Seal worn, replaced." : "";
            s.complianceMark = 1;
            // laid.records is still the number written before this step, because run() adds to it
            // afterwards. With 50 records a run and a photo every 10, the first run has no header
            // and gets photos at counts 10, 20, 30 and 40; count 0 is its begin step, which takes
            // none. Zero or less turns photos off and avoids a division by zero.
            if (shape.photoEvery > 0 && laid.records % shape.photoEvery == 0) {
                const std::string id = guids.next();
                // The photo is written before the record that names it, so a failure here leaves
                // no record pointing to an absent file. The count of photos so far is the seed,
                // which varies the bytes.
                if (!check(files.writeAll(evidencePath(id, ".jpg"),
                                          bytesOf(shape.photoBytes, static_cast<std::uint64_t>(laid.photos))),
                           "photo " + id))
                    return false;
                ++laid.photos;
                s.evidenceEntries = {evidenceEntryJson(id, "photo", runTime(r, n), kAuthor)};
            }
        }
        return check(writer.writeStep(s), "step " + std::to_string(n) + " of run " + std::to_string(r));
    }

    bool status(const LogRun& run, int r) {
        StatusRecord s;
        s.run = run;
        s.executionTime = "00:42:10";
        s.complianceOk = 12;
        return check(writer.writeStatus(s), "status of run " + std::to_string(r));
    }

    // One run of process `processId`; false on the first failure.
    bool run(int r, std::int32_t processId) {
        const LogRun run{guids.next(), processId, kRevision};
        // Four is the least that holds a header, a begin, an end and a status. With three, the
        // begin and end steps would fall on the same index.
        const int perRun = std::max(shape.recordsPerRun, 4);
        // Asked before every record, so the total stops exactly at pendingRecords and the last run
        // may lack its end or status.
        const auto room = [this] { return laid.records < shape.pendingRecords; };
        // With a value of 5, runs 0, 5, 10 and so on have no header and are one record shorter.
        // Zero or less gives every run a header.
        if (room() && (shape.runsWithoutHeader <= 0 || r % shape.runsWithoutHeader != 0)) {
            if (!header(run, r, processId)) return false;
            ++laid.records;
        }
        for (int n = 0; n < perRun - 2 && room(); ++n, ++laid.records) {
            // For 50 records a run, n goes from 0 to 47: 0 is the begin, 47 the end and the 46
            // between are normal steps.
            const std::string kind = n == 0 ? "begin" : n == perRun - 3 ? "end" : "normal";
            if (!step(run, r, n, kind)) return false;
        }
        if (room()) {
            if (!status(run, r)) return false;
            ++laid.records;
        }
        return true;
    }
};

}  // namespace

// Stops at the first failed write and returns the counts reached so far, leaving the files already
// written in place. Callers must look at error before relying on the counts.
LaidDevice layDevice(const std::string& dataDir, const DeviceShape& shape) {
    std::filesystem::create_directories(dataDir);
    PosixFiles files(dataDir);
    RandomGuids names;
    ExecutionLogWriter writer(LogWriterPorts{&files, names, nullptr});
    Laying laying{files, writer, shape, {}, {}};
    // A reference, so what check() and run() record is what gets returned.
    LaidDevice& laid = laying.laid;
    laid.firstProcessId = kFirstProcessId;
    for (const char* dir : {kProcessDir, kEvidencesDir})
        if (!laying.check(files.createDirectory(dir), dir)) return laid;

    for (std::int32_t n = 0; n < shape.savedProcesses; ++n) {
        const std::int32_t id = kFirstProcessId + n;
        const ProcessSave saved = savedProcess(id, shape.stepsBytes);
        if (!laying.check(writeRecordFile(files, processRecordPath(id), saved), "saved process " + std::to_string(id)))
            return laid;
        // Seeds id * 16 + m differ between processes for up to 16 pictures each: process 1000 uses
        // 16000 and 16001 for two.
        for (int m = 0; m < shape.mediaPerProcess; ++m)
            if (!laying.check(files.writeAll(processMediaPath(id, "img" + std::to_string(m), ".jpg"),
                                             bytesOf(4096, static_cast<std::uint64_t>(id * 16 + m))),
                              "picture of process " + std::to_string(id)))
                return laid;
        // Counted before the skip below, so 1000 processes with 200 lacking a summary report 1000
        // saved and 800 summaries.
        ++laid.savedProcesses;
        // The first ones were saved by a build that kept no summary.
        if (n < shape.withoutSummary) continue;
        if (!laying.check(files.writeAll(processSummaryPath(id), encodeSummary(summaryOf(saved))),
                          "summary of process " + std::to_string(id)))
            return laid;
        ++laid.summaries;
    }

    // Runs of the saved processes, spread over them; some of them no longer saved on the device.
    for (int r = 0; laid.records < shape.pendingRecords; ++r) {
        // The 50 extra ids lie past the last saved process. With 1000 saved, run 27 gives offset
        // 999, the last saved one, and run 28 gives 1036, which is not on the device. Each run
        // adds at least one record while there is room, so the loop ends.
        const std::int32_t span = std::max(shape.savedProcesses, 1) + 50;
        const std::int32_t processId = kFirstProcessId + (r * 37) % span;
        if (!laying.run(r, processId)) return laid;
    }
    // What a failed pass leaves: a result for every record, most refused, some failed.
    if (shape.withResults) {
        std::map<std::string, RecordResult> results;
        for (const std::string& name : logRecordFiles(files)) {
            // Read before this name is added, so the first, fifth and ninth names are failed and
            // the three after each are refused.
            const bool refused = results.size() % 4 != 0;
            results[name] = refused ? RecordResult{RecordState::Refused, "Revisão não está mais ativa", {}, {}}
                                    : RecordResult{RecordState::Failed, {}, SyncFailure::NoAnswer, "timed out"};
        }
        // The directory must exist before the file is written into it; the || skips the write if
        // creating it failed.
        if (!laying.check(files.createDirectory("/sync"), "/sync") ||
            !laying.check(files.writeAll(SyncResults::kPath, SyncResults::encode(results)), SyncResults::kPath))
            return laid;
        laid.results = static_cast<int>(results.size());
    }
    // On the disk, as a device's files are long after they were written: no write-back of the
    // laying is left to slow the module's own writes.
    ::sync();
    return laid;
}

}  // namespace tolmo::bench
