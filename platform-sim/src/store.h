#pragma once
// What the platform received, kept in one SQLite file: every log record posted and every evidence
// link asked for, with the bytes of the photo's link body and of the upload.
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace tolmo::sim {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LogPost {
    int processId = 0;
    int revisionId = 0;
    std::string logType;  // "log_type" of the record, when it has one
    std::string logId;    // "id" of the record, when it has one
    std::string body;     // as received
    bool accepted = false;
    std::string description;  // why it was refused
};

struct EvidenceLink {
    int processId = 0;
    int revisionId = 0;
    std::string logId;
    std::string evidenceId;
    std::string extension;
    std::string content;  // bytes of the photo sent in the link body
    std::string key;      // names the upload address and the platform's address
};

struct StoredEvidence {
    std::string extension;
    std::optional<std::string> upload;
};

class Store {
public:
    // ":memory:" keeps everything in memory. Throws StoreError when the file cannot be opened or
    // is not a database of ours.
    explicit Store(const std::string& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void addLog(const LogPost& post);
    void addEvidence(const EvidenceLink& link);
    // False when no evidence link has that key.
    bool putUpload(const std::string& key, const std::string& bytes);
    std::optional<StoredEvidence> evidence(const std::string& key) const;

    // {"logs": [...], "evidences": [...]}, oldest first.
    nlohmann::ordered_json received(const std::string& base) const;

private:
    void exec(const char* sql);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace tolmo::sim
