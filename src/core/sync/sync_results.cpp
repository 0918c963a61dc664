/*
 * Turns platform replies into results per record, collects them in memory during a pass and keeps
 * them as JSON between runs. The constructor loads the map; each report then overwrites one entry
 * and sets a dirty flag, and the end of the pass or the destructor saves if the flag is set. Enums
 * are stored as words through two name tables, so the file does not depend on their numeric
 * values. Loading replaces bad content with defaults, and saving first drops results whose record
 * file is gone.
 */
#include "core/sync/sync_results.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/api/platform_reply.h"
#include "core/records/record_files.h"

namespace tolmo {

namespace {

// The directory part of SyncResults::kPath; change both together, or save() creates one directory
// and writes to another.
constexpr const char* kDir = "/sync";

struct Named {
    const char* name;
    int value;
};
// These words are the file format: after a rename, entries saved under the old word load as
// Waiting.
constexpr Named kStates[] = {{"waiting", static_cast<int>(RecordState::Waiting)},
                             {"sent", static_cast<int>(RecordState::Sent)},
                             {"refused", static_cast<int>(RecordState::Refused)},
                             {"failed", static_cast<int>(RecordState::Failed)}};
// The empty name makes an entry without a "reason" load as None. None also stands first because
// nameOf() falls back to the first row.
constexpr Named kFailures[] = {{"", static_cast<int>(SyncFailure::None)},
                               {"no-answer", static_cast<int>(SyncFailure::NoAnswer)},
                               {"unclear-answer", static_cast<int>(SyncFailure::UnclearAnswer)},
                               {"unreadable", static_cast<int>(SyncFailure::Unreadable)},
                               {"evidence-missing", static_cast<int>(SyncFailure::EvidenceMissing)},
                               {"upload-failed", static_cast<int>(SyncFailure::UploadFailed)},
                               {"not-rewritten", static_cast<int>(SyncFailure::NotRewritten)}};

template <std::size_t N>
const char* nameOf(const Named (&table)[N], int value) {
    for (const Named& n : table)
        if (n.value == value) return n.name;
    return table[0].name;
}

template <std::size_t N>
int valueOf(const Named (&table)[N], const std::string& name, int otherwise) {
    for (const Named& n : table)
        if (name == n.name) return n.value;
    return otherwise;
}

// A missing key and a value of another type (5, null) both give an empty string;
// get<std::string>() would throw on the latter.
std::string textOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

// No path returns Sent, so the caller has to rule out a success first.
RecordResult resultOfReply(const PlatformReply& reply) {
    RecordResult r;
    if (reply.refusal()) {
        r.state = RecordState::Refused;
        r.description = reply.description;
        return r;
    }
    r.state = RecordState::Failed;
    r.failure = reply.text.empty() ? SyncFailure::NoAnswer : SyncFailure::UnclearAnswer;
    return r;
}

SyncResults::SyncResults(Files* files) : files_(files) {
    if (files_) results_ = load(*files_);
}

SyncResults::~SyncResults() {
    if (dirty_) save();
}

std::map<std::string, RecordResult> SyncResults::load(const Files& files) {
    std::map<std::string, RecordResult> out;
    Result<Bytes> bytes = files.readAll(kPath);
    if (!bytes) return out;
    // With exceptions off, malformed text yields a discarded value, which the is_object() test
    // below turns into an empty map.
    const nlohmann::json j = nlohmann::json::parse(*bytes, nullptr, false);
    if (!j.is_object() || !j.contains("records") || !j["records"].is_object()) return out;
    for (const auto& [name, entry] : j["records"].items()) {
        if (!entry.is_object()) continue;
        RecordResult r;
        r.state =
            static_cast<RecordState>(valueOf(kStates, textOf(entry, "state"), static_cast<int>(RecordState::Waiting)));
        r.description = textOf(entry, "description");
        // An unknown word such as "timeout" becomes UnclearAnswer, so the record still shows as
        // failed for a reason.
        r.failure = static_cast<SyncFailure>(
            valueOf(kFailures, textOf(entry, "reason"), static_cast<int>(SyncFailure::UnclearAnswer)));
        // Only a Failed record carries a failure; a stray "reason" on a "sent" entry is dropped
        // here.
        if (r.state != RecordState::Failed) r.failure = SyncFailure::None;
        r.detail = textOf(entry, "detail");
        out[name] = std::move(r);
    }
    return out;
}

void SyncResults::recordReported(const std::string& record, const RecordResult& result) {
    results_[record] = result;
    dirty_ = true;
}

void SyncResults::passEnded() {
    if (dirty_) save();
}

RecordResult SyncResults::of(const std::string& record) const {
    auto it = results_.find(record);
    return it == results_.end() ? RecordResult{} : it->second;
}

void SyncResults::save() {
    // Cleared before the early returns, so a save that fails is not tried again until another
    // report comes in.
    dirty_ = false;
    if (!files_) return;
    const std::string logs = kLogsDir;
    // Erasing changes results_ itself: of() answers Waiting for a dropped record from then on.
    // erase() returns the next iterator, which keeps the loop valid.
    for (auto it = results_.begin(); it != results_.end();)
        it = files_->exists(logs + "/" + it->first) ? std::next(it) : results_.erase(it);
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    for (const auto& [name, r] : results_) {
        nlohmann::ordered_json e;
        e["state"] = nameOf(kStates, static_cast<int>(r.state));
        if (!r.description.empty()) e["description"] = r.description;
        if (r.failure != SyncFailure::None) e["reason"] = nameOf(kFailures, static_cast<int>(r.failure));
        if (!r.detail.empty()) e["detail"] = r.detail;
        records[name] = std::move(e);
    }
    // The `replace` handler below writes invalid UTF-8 as U+FFFD. The default one would throw, and
    // save() also runs in the destructor, where an exception ends the program.
    nlohmann::ordered_json doc;
    doc["records"] = std::move(records);
    // A result that cannot be kept only costs its showing after a restart.
    if (!files_->isDirectory(kDir) && !files_->createDirectory(kDir)) return;
    (void)files_->writeAll(kPath, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace tolmo
