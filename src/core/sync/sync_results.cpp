#include "core/sync/sync_results.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "core/api/platform_reply.h"
#include "core/log/log_index.h"
#include "core/platform/worker.h"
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

SyncResults::SyncResults(Files* files, LogIndex* index, Worker* worker)
    : files_(files), index_(index), worker_(worker) {
    if (!files_) return;
    Result<Bytes> bytes = files_->readAll(kPath);
    if (!bytes) return;
    results_ = parse(*bytes);
    if (worker_) kept_->loaded = std::move(*bytes);
}

SyncResults::~SyncResults() {
    // A text still being made is made again here, now.
    if (dirty_ || written_ != *saves_) {
        worker_ = nullptr;
        save();
    }
}

std::map<std::string, RecordResult> SyncResults::load(const Files& files) {
    Result<Bytes> bytes = files.readAll(kPath);
    return bytes ? parse(*bytes) : std::map<std::string, RecordResult>{};
}

std::map<std::string, RecordResult> SyncResults::parse(const Bytes& bytes) {
    std::map<std::string, RecordResult> out;
    const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (!j.is_object() || !j.contains("records") || !j["records"].is_object()) return out;
    for (const auto& [name, entry] : j["records"].items()) {
        if (!entry.is_object()) continue;
        RecordResult r;
        r.state =
            static_cast<RecordState>(valueOf(kStates, textOf(entry, "state"), static_cast<int>(RecordState::Waiting)));
        r.description = textOf(entry, "description");
        r.failure = static_cast<SyncFailure>(
            valueOf(kFailures, textOf(entry, "reason"), static_cast<int>(SyncFailure::UnclearAnswer)));
        if (r.state != RecordState::Failed) r.failure = SyncFailure::None;
        r.detail = textOf(entry, "detail");
        out[name] = std::move(r);
    }
    return out;
}

void SyncResults::recordReported(const std::string& record, const RecordResult& result) {
    dirty_ = true;
    // Each report is looked up as it comes, so that the end of a pass has none left to look up.
    if (index_ && index_->ready()) {
        if (!lookedAt_) dropGone();
        if (lookedAt_ == index_->departures() && index_->records().count(record) == 0) {
            if (auto it = results_.find(record); it != results_.end()) drop(it);
            return;
        }
    }
    if (results_.insert_or_assign(record, result).second) added_.push_back(record);
    if (worker_) changes_.emplace_back(record, result);
}

std::map<std::string, RecordResult>::iterator SyncResults::drop(std::map<std::string, RecordResult>::iterator it) {
    if (worker_) changes_.emplace_back(it->first, std::nullopt);
    return results_.erase(it);
}

void SyncResults::passEnded() {
    if (dirty_) save();
}

RecordResult SyncResults::of(const std::string& record) const {
    auto it = results_.find(record);
    return it == results_.end() ? RecordResult{} : it->second;
}

void SyncResults::dropGone() {
    std::vector<std::string> added = std::move(added_);
    added_.clear();
    // Looked up in the index, which knows them without a stat each.
    if (index_ && index_->ready()) {
        const std::set<std::string>& held = index_->records();
        // No record has left since the last look: only those that came since can be missing.
        if (lookedAt_ == index_->departures()) {
            for (const std::string& name : added)
                if (held.count(name) == 0)
                    if (auto it = results_.find(name); it != results_.end()) drop(it);
            return;
        }
        lookedAt_ = index_->departures();
        // Both sorted by name, walked side by side.
        auto h = held.begin();
        for (auto it = results_.begin(); it != results_.end();) {
            while (h != held.end() && *h < it->first) ++h;
            it = h != held.end() && *h == it->first ? std::next(it) : drop(it);
        }
        return;
    }
    lookedAt_.reset();
    const std::string logs = kLogsDir;
    for (auto it = results_.begin(); it != results_.end();)
        it = files_->exists(logs + "/" + it->first) ? std::next(it) : drop(it);
}

std::string SyncResults::encode(const std::map<std::string, RecordResult>& results) {
    // By name, as the map holds them, each appended: an insert by key would look for the key
    // among all those before it.
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    auto& entries = records.get_ref<nlohmann::ordered_json::object_t&>();
    entries.reserve(results.size());
    for (const auto& [name, r] : results) {
        nlohmann::ordered_json e;
        e["state"] = nameOf(kStates, static_cast<int>(r.state));
        if (!r.description.empty()) e["description"] = r.description;
        if (r.failure != SyncFailure::None) e["reason"] = nameOf(kFailures, static_cast<int>(r.failure));
        if (!r.detail.empty()) e["detail"] = r.detail;
        entries.emplace_back(name, std::move(e));
    }
    nlohmann::ordered_json doc;
    doc["records"] = std::move(records);
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SyncResults::write(std::string text) {
    // A result that cannot be kept only costs its showing after a restart.
    if (!files_->isDirectory(kDir) && !files_->createDirectory(kDir)) return;
    // Off the frame: the text is made again from the results at the next save.
    (void)files_->writeSoon(kPath, std::move(text));
}

void SyncResults::save() {
    dirty_ = false;
    if (!files_) return;
    dropGone();
    ++*saves_;
    if (!worker_) {
        write(encode(results_));
        written_ = *saves_;
        return;
    }
    if (making_) {
        again_ = true;
        return;
    }
    makeText();
}

// The text of a pass's many results takes longer than a frame to make, and so would a copy of
// them: the job is handed the changes since the last one and keeps the results itself.
void SyncResults::makeText() {
    making_ = true;
    const std::uint64_t save = *saves_;
    std::weak_ptr<std::uint64_t> alive = saves_;
    auto text = std::make_shared<std::string>();
    worker_->run(
        [kept = kept_, changes = std::move(changes_), text]() mutable {
            if (kept->loaded) {
                kept->results = parse(*kept->loaded);
                kept->loaded.reset();
            }
            for (Change& c : changes) {
                if (c.second)
                    kept->results.insert_or_assign(std::move(c.first), std::move(*c.second));
                else
                    kept->results.erase(c.first);
            }
            *text = encode(kept->results);
        },
        [this, alive, save, text] {
            const std::shared_ptr<std::uint64_t> saves = alive.lock();
            if (!saves) return;
            making_ = false;
            if (*saves == save) {
                write(std::move(*text));
                written_ = save;
            }
            if (again_) {
                again_ = false;
                makeText();
            }
        });
    changes_.clear();
}

}  // namespace tolmo
