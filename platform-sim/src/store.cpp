/*
 * Keeps posted logs and evidence in SQLite and turns them back into a JSON report. Evidence
 * arrives in two stages joined by its key: addEvidence inserts the row, then putUpload fills in
 * the bytes, and evidence() reads the result. The Store owns one connection, and its mutex is held
 * for the whole of each of these operations. Failures to open, prepare or step surface as
 * StoreError.
 */
#include "store.h"

#include "text_util.h"

#include <sqlite3.h>

#include <set>

namespace tolmo::sim {
namespace {

// IF NOT EXISTS lets an existing file be opened again with its records kept. The unique key means
// an upload can touch one row at most, and a second insert with the same key fails. A NULL upload
// marks evidence whose bytes have not arrived.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS logs (
  id INTEGER PRIMARY KEY, received_at TEXT NOT NULL, process_id INTEGER, revision_id INTEGER,
  log_type TEXT, log_id TEXT, accepted INTEGER NOT NULL, description TEXT, body BLOB);
CREATE TABLE IF NOT EXISTS evidences (
  id INTEGER PRIMARY KEY, received_at TEXT NOT NULL, process_id INTEGER, revision_id INTEGER,
  log_id TEXT, evidence_id TEXT, extension TEXT, content BLOB, key TEXT UNIQUE NOT NULL,
  upload BLOB, uploaded_at TEXT);
)";

// One prepared statement, finalised on every path.
class Statement {
public:
    // When this throws, the destructor does not run, but nothing leaks: SQLite leaves the
    // statement null after a failed prepare.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw StoreError(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
    // Stored as a blob, so bytes such as embedded zeros survive unchanged. SQLITE_TRANSIENT makes
    // SQLite copy the data, so the string may go away before step(). Parameters count from 1,
    // result columns from 0.
    void bind(int i, const std::string& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindText(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // True means a row is ready to read, false that the statement has finished. Inserts and
    // updates here finish on the first call, so their callers ignore the result; a broken
    // constraint arrives as the exception.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw StoreError(sqlite3_errmsg(db_));
        return false;
    }
    int integer(int col) const { return sqlite3_column_int(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    // SQLite returns a null pointer both for NULL and for a zero-length blob, and both become an
    // empty string here. Callers that need the difference must ask isNull().
    std::string bytes(int col) const {
        const void* p = sqlite3_column_blob(stmt_, col);
        int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

Store::Store(const std::string& file) {
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message belongs to
        // it, so the text is copied before the close. Without a handle, the error code alone
        // supplies the text.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(why);
    }
    try {
        // An exception leaving the constructor means ~Store() never runs, so the connection has to
        // be closed here.
        exec(kSchema);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Store::~Store() {
    // sqlite3_close refuses while statements are still open; each Statement is local to a method
    // and is gone by now.
    sqlite3_close(db_);
}

void Store::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied first and then freed before the throw.
        std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError(why);
    }
}

void Store::addLog(const LogPost& post) {
    std::lock_guard lock(mutex_);
    // Refused posts are stored as well, told apart by the accepted column. The statement is
    // declared after the lock, so it is finalised before the mutex is released; the other methods
    // rely on the same order.
    Statement s(db_,
                "INSERT INTO logs (received_at, process_id, revision_id, log_type, log_id, accepted, description, "
                "body) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bindText(1, utcNow());
    s.bind(2, post.processId);
    s.bind(3, post.revisionId);
    s.bindText(4, post.logType);
    s.bindText(5, post.logId);
    s.bind(6, post.accepted ? 1 : 0);
    s.bindText(7, post.description);
    s.bind(8, post.body);
    s.step();
}

void Store::addEvidence(const EvidenceLink& link) {
    std::lock_guard lock(mutex_);
    // upload and uploaded_at are left out and so start as NULL, the state that evidence() and
    // received() read as not uploaded.
    Statement s(db_,
                "INSERT INTO evidences (received_at, process_id, revision_id, log_id, evidence_id, extension, "
                "content, key) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bindText(1, utcNow());
    s.bind(2, link.processId);
    s.bind(3, link.revisionId);
    s.bindText(4, link.logId);
    s.bindText(5, link.evidenceId);
    s.bindText(6, link.extension);
    s.bind(7, link.content);
    s.bindText(8, link.key);
    s.step();
}

bool Store::putUpload(const std::string& key, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    // A repeated upload for the same key overwrites the earlier bytes and time.
    Statement s(db_, "UPDATE evidences SET upload = ?, uploaded_at = ? WHERE key = ?");
    s.bind(1, bytes);
    s.bindText(2, utcNow());
    s.bindText(3, key);
    s.step();
    // The change count belongs to the connection, so it must be read under the same lock as the
    // update. An unknown key changes no row and gives false.
    return sqlite3_changes(db_) > 0;
}

std::optional<StoredEvidence> Store::evidence(const std::string& key) const {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT extension, upload FROM evidences WHERE key = ?");
    s.bindText(1, key);
    // There are three outcomes: no value for an unknown key, a value with an empty upload member
    // for a key still waiting, and a value with bytes once uploaded, even if there are zero of
    // them.
    if (!s.step()) return std::nullopt;
    StoredEvidence e{s.bytes(0), std::nullopt};
    if (!s.isNull(1)) e.upload = s.bytes(1);
    return e;
}

nlohmann::ordered_json Store::received(const std::string& base) const {
    // Held across both queries, so no other call on this Store can add a record between the logs
    // and the evidences.
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json out = {{"logs", nlohmann::ordered_json::array()},
                                  {"evidences", nlohmann::ordered_json::array()}};
    Statement logs(db_,
                   "SELECT id, received_at, process_id, revision_id, log_type, log_id, accepted, description, body "
                   "FROM logs ORDER BY id");
    while (logs.step()) {
        out["logs"].push_back({{"id", logs.integer(0)},
                               {"received_at", logs.bytes(1)},
                               {"process_id", logs.integer(2)},
                               {"revision_id", logs.integer(3)},
                               {"log_type", logs.bytes(4)},
                               {"log_id", logs.bytes(5)},
                               {"accepted", logs.integer(6) != 0},
                               {"description", logs.bytes(7)},
                               {"body", logs.bytes(8)}});
    }
    // Accepted records that the platform already held, by record identity: the run's "id" with the
    // record type, and a step record's own id (every step record of a run carries the run's id).
    int repeats = 0;
    // Rebuilt from all stored logs on each call. With type "A", log id "7" and step id "s1" the
    // identity is "A/7/s1"; three such accepted posts make two repeats, while step "s2" of that
    // run counts as new.
    std::set<std::string> seen;
    for (const auto& log : out["logs"]) {
        const std::string id = log["log_id"].get<std::string>();
        // A refused post does not enter the set, so a refusal followed by an accepted retry is no
        // repeat.
        if (!log["accepted"].get<bool>() || id.empty()) continue;
        std::string identity = log["log_type"].get<std::string>() + "/" + id;
        // A body that is not JSON does not throw; its identity simply stays at type and log id.
        const auto body = nlohmann::json::parse(log["body"].get<std::string>(), nullptr, false);
        if (body.is_object() && body.contains("logs_step") && body["logs_step"].is_object()) {
            const auto& step = body["logs_step"];
            if (step.contains("id") && step["id"].is_string()) identity += "/" + step["id"].get<std::string>();
        }
        if (!seen.insert(identity).second) ++repeats;
    }
    out["repeats"] = repeats;
    Statement ev(db_,
                 "SELECT id, received_at, process_id, revision_id, log_id, evidence_id, extension, content, key, "
                 "upload, uploaded_at FROM evidences ORDER BY id");
    while (ev.step()) {
        std::string content = ev.bytes(7);
        std::string key = ev.bytes(8);
        // Decided by NULL and not by size, so an upload of zero bytes still counts as uploaded.
        bool uploaded = !ev.isNull(9);
        std::string upload = ev.bytes(9);
        // Sizes are reported in place of the bytes. The last member needs non-empty content equal
        // to the upload: the same three bytes on both sides give true, but two empty sides give
        // false although "uploaded" is true.
        nlohmann::ordered_json e = {{"id", ev.integer(0)},
                                    {"received_at", ev.bytes(1)},
                                    {"process_id", ev.integer(2)},
                                    {"revision_id", ev.integer(3)},
                                    {"log_id", ev.bytes(4)},
                                    {"evidence_id", ev.bytes(5)},
                                    {"extension", ev.bytes(6)},
                                    {"content_size", content.size()},
                                    {"url", base + "/evidences/" + key + "." + ev.bytes(6)},
                                    {"url_upload", base + "/uploads/" + key},
                                    {"uploaded", uploaded},
                                    {"upload_size", upload.size()},
                                    {"uploaded_at", ev.bytes(10)},
                                    {"content_matches_upload", uploaded && !content.empty() && content == upload}};
        out["evidences"].push_back(std::move(e));
    }
    return out;
}

}  // namespace tolmo::sim
