#pragma once
// What the synchronisation benchmarks share around the app: platform-sim's address as
// scripts/platform-sim-run hands it over, a work folder, the records stored on the device, and
// what platform-sim says it received.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tolmo::bench {

// PLATFORM_SIM_URL, PLATFORM_SIM_TOKEN and PLATFORM_SIM_LINK; `error` names a missing one.
struct SimAddress {
    std::string url;
    std::string token;
    std::string link;
    std::string error;
};
SimAddress simFromEnvironment();

// A new folder under the current one, removed with everything in it at the end; those of the same
// name that killed runs left are removed first.
struct WorkFolder {
    explicit WorkFolder(const std::string& name);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    std::string path;
};

// A record's own id: that of its logs_step (a step record's "id" is its run's), else its "id".
std::string recordId(const nlohmann::json& record);

// One stored log record: where the module will post it and what, and the record's own id.
struct StoredRecord {
    std::string postPath;  // "/processes/P/revisions/R/synchronize_processes_log"
    std::string body;
    std::string id;
};
// Every record in the data folder's "/logs", in listing order; `error` on one that cannot be read.
std::vector<StoredRecord> storedRecords(const std::string& dataDir, std::string& error);

// GET /__admin/received, parsed; a discarded value with `error` set when that fails.
nlohmann::json received(const std::string& simUrl, std::string& error);

// Accepted posts per record id (recordId of the body), over the ids asked for; `others` counts accepted posts of any
// other id.
std::map<std::string, int> acceptedPosts(const nlohmann::json& received, const std::vector<std::string>& ids,
                                         int& others);

// FNV-1a, 64 bits: enough to tell one photo's bytes from another's.
std::uint64_t hashBytes(const std::string& bytes);

}  // namespace tolmo::bench
