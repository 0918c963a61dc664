#pragma once
// What the last synchronisation pass made of each record file: sent, refused by the platform (with
// its description) or failed (with the reason). The pass reports into a sink; SyncResults keeps
// them in "/sync/results.json", written atomically, so that a refusal still shows after a restart.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/files.h"

namespace tolmo {

class LogIndex;
class Worker;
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

    // Starts from what the file holds (nothing when it is missing or damaged). With `index`, the
    // records still on the device are those it names once it is ready, not those found on disk;
    // with `worker`, the file's text is made off the frame thread and written when it comes.
    explicit SyncResults(Files* files, LogIndex* index = nullptr, Worker* worker = nullptr);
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
    static std::map<std::string, RecordResult> parse(const Bytes& bytes);

    // The file's text for these results.
    static std::string encode(const std::map<std::string, RecordResult>& results);

private:
    // One change of the results: a record's new result, or its drop when unset.
    using Change = std::pair<std::string, std::optional<RecordResult>>;
    // What the jobs that make the file's text keep: the results as the last job left them (from
    // the file's bytes until the first job has read them), so that a save hands over only the
    // changes since the one before, never a copy of every result. One job at a time touches it.
    struct Kept {
        std::optional<Bytes> loaded;
        std::map<std::string, RecordResult> results;
    };

    void save();
    void makeText();
    void dropGone();
    std::map<std::string, RecordResult>::iterator drop(std::map<std::string, RecordResult>::iterator it);
    void write(std::string text);

    Files* files_;
    LogIndex* index_;
    Worker* worker_;
    std::map<std::string, RecordResult> results_;
    // Names that came into results_ since the last look for gone records, and the index's count
    // of departures then: while it stays, only they can be gone (a report is looked up as it comes
    // once the index is ready).
    std::vector<std::string> added_;
    std::optional<std::uint64_t> lookedAt_;
    std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
    std::vector<Change> changes_;  // since the last job was given its changes
    bool making_ = false;          // a job is making a text
    bool again_ = false;           // a save was asked meanwhile
    bool dirty_ = false;
    // The last save asked; a text made for an earlier one is not written. Shared with the jobs,
    // which see through it whether this object is still there.
    std::shared_ptr<std::uint64_t> saves_ = std::make_shared<std::uint64_t>(0);
    std::uint64_t written_ = 0;  // the last save whose text was written
};

}  // namespace tolmo
