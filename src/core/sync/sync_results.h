#pragma once
// What the last synchronisation pass made of each record file: sent, refused by the platform (with
// its description) or failed (with the reason). The pass reports into a sink; SyncResults keeps
// them in "/sync/results.json", written atomically, so that a refusal still shows after a restart.
#include <map>
#include <string>

#include "core/platform/files.h"

namespace tolmo {

struct PlatformReply;

// Waiting: not reported by any pass yet.
enum class RecordState { Waiting, Sent, Refused, Failed };

// Why a record could not be sent when the platform did not refuse it.
enum class SyncFailure {
    None,
    NoAnswer,         // no reply (network, time-out)
    UnclearAnswer,    // a reply that is neither a success nor a refusal
    Unreadable,       // the record file cannot be read
    EvidenceMissing,  // a pending evidence whose file is not on the device
    UploadFailed,     // the evidence upload failed
    NotRewritten,     // the record could not be rewritten after an upload
};

struct RecordResult {
    RecordState state = RecordState::Waiting;
    std::string description;  // the platform's words, for a refusal
    SyncFailure failure = SyncFailure::None;
    std::string detail;  // for the diagnostic side (a status, an error text)
    bool operator==(const RecordResult&) const = default;
};

// A post's or a link request's reply that is not a success: refused with its description, or failed.
RecordResult resultOfReply(const PlatformReply& reply);

class SyncResultSink {
public:
    virtual ~SyncResultSink() = default;
    // `record`: the file's name in "/logs".
    virtual void recordReported(const std::string& record, const RecordResult& result) = 0;
    // The last report of a pass is in.
    virtual void passEnded() = 0;
};

class SyncResults : public SyncResultSink {
public:
    static constexpr const char* kPath = "/sync/results.json";

    // Starts from what the file holds (nothing when it is missing or damaged).
    explicit SyncResults(Files* files);
    // Writes what a pass left unwritten (the screen was left during it).
    ~SyncResults() override;
    SyncResults(const SyncResults&) = delete;
    SyncResults& operator=(const SyncResults&) = delete;

    void recordReported(const std::string& record, const RecordResult& result) override;
    // Writes the file, without the results of records no longer on the device.
    void passEnded() override;

    // The result of the record file `record` ("name.kro"); Waiting when no pass reported it.
    RecordResult of(const std::string& record) const;
    const std::map<std::string, RecordResult>& all() const { return results_; }

    static std::map<std::string, RecordResult> load(const Files& files);

private:
    void save();

    Files* files_;
    std::map<std::string, RecordResult> results_;
    bool dirty_ = false;
};

}  // namespace tolmo
