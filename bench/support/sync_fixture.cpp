/*
 * Supplies the surroundings of a synchronisation run and the means to check its outcome. The
 * address comes from the environment and a work folder holds the device's data. Before the pass,
 * storedRecords reads what the device is about to post; afterwards received fetches the
 * simulator's account and acceptedPosts matches it to those records. Both sides take the id
 * through recordId, which is what makes them comparable. Failures are told through error strings,
 * to be checked before the result is used.
 */
#include "support/sync_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>

#include "adapters/posix_files.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/sync/sync_off_line.h"
#include "support/plain_http.h"

namespace tolmo::bench {

namespace fs = std::filesystem;

SimAddress simFromEnvironment() {
    SimAddress sim;
    const auto take = [&sim](const char* name, std::string& into) {
        const char* v = std::getenv(name);
        // An empty variable counts as missing, and only the first missing name is kept in the
        // error.
        if (v && *v) {
            into = v;
        } else if (sim.error.empty()) {
            sim.error = std::string(name) + " is not set: run this under scripts/platform-sim-run";
        }
    };
    take("PLATFORM_SIM_URL", sim.url);
    take("PLATFORM_SIM_TOKEN", sim.token);
    take("PLATFORM_SIM_LINK", sim.link);
    return sim;
}

WorkFolder::WorkFolder(const std::string& name)
    : path((fs::current_path() / (name + "-" + std::to_string(::getpid()))).string()) {
    // What an earlier run that was killed left: its process is gone.
    std::error_code ec;
    const std::string prefix = name + "-";
    for (const auto& e : fs::directory_iterator(fs::current_path(), ec)) {
        const std::string folder = e.path().filename().string();
        if (folder.rfind(prefix, 0) != 0) continue;
        const std::string pid = folder.substr(prefix.size());
        // Only a purely numeric rest is taken as a process id, so with the name "bench" the folder
        // "bench-4312" is considered and "bench-old-4312" is left alone.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it is
        // gone; a refusal for lack of permission means it still runs, and its folder stays.
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    // The loop spares a folder with this process's own id, since that process is alive; one left
    // by an earlier process with the same id is emptied here.
    fs::remove_all(path);
    fs::create_directories(path);
}

WorkFolder::~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string recordId(const nlohmann::json& record) {
    if (!record.is_object()) return {};
    const auto step = record.find("logs_step");
    const nlohmann::json& holder = step != record.end() && step->is_object() ? *step : record;
    const auto id = holder.find("id");
    return id != holder.end() && id->is_string() ? id->get<std::string>() : std::string{};
}

// One bad record discards the whole list, so a caller never measures a partial set. On success
// error is left as it was, so pass it in empty.
std::vector<StoredRecord> storedRecords(const std::string& dataDir, std::string& error) {
    PosixFiles files(dataDir);
    std::vector<StoredRecord> out;
    for (const std::string& name : logRecordFiles(files)) {
        Result<LogSave> save = readRecordFile<LogSave>(files, std::string(kLogsDir) + "/" + name);
        if (!save) {
            error = "record " + name + ": " + save.error();
            return {};
        }
        StoredRecord r;
        // Process 41 with revision 6 gives "/processes/41/revisions/6/synchronize_processes_log".
        r.postPath = "/processes/" + std::to_string(save->processId) + "/revisions/" +
                     std::to_string(save->processRevisionsId) + "/synchronize_processes_log";
        r.body = orEmpty(save->jsonHeader);
        // Parsed without exceptions and only to find the id. Text that is not JSON becomes a
        // discarded value, for which recordId returns an empty string, so it ends in the error
        // below.
        const nlohmann::json json = nlohmann::json::parse(r.body, nullptr, false);
        r.id = recordId(json);
        if (r.id.empty()) {
            error = "record " + name + " has no id";
            return {};
        }
        out.push_back(std::move(r));
    }
    return out;
}

nlohmann::json received(const std::string& simUrl, std::string& error) {
    const std::string body = getBody(simUrl + "/__admin/received", error);
    if (!error.empty()) return nlohmann::json::value_t::discarded;
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) error = "/__admin/received is not JSON";
    return parsed;
}

std::map<std::string, int> acceptedPosts(const nlohmann::json& got, const std::vector<std::string>& ids, int& others) {
    std::map<std::string, int> counts;
    // Starting each id at 0 lets a record that never arrived show up in the result instead of
    // being absent from it.
    for (const std::string& id : ids) counts[id] = 0;
    others = 0;
    for (const auto& log : got.value("logs", nlohmann::json::array())) {
        if (!log.value("accepted", false)) continue;
        // A body that is not JSON or has no id yields an empty id, and is counted among the others
        // unless an empty id was asked for.
        auto it = counts.find(recordId(nlohmann::json::parse(log.value("body", ""), nullptr, false)));
        if (it != counts.end()) {
            ++it->second;
        } else {
            ++others;
        }
    }
    return counts;
}

std::uint64_t hashBytes(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The unsigned type matters: a negative char would be sign-extended and flip the upper bits of
    // h as well.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace tolmo::bench
