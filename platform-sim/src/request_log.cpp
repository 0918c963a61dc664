/*
 * Numbers and times each request handed to it, keeps the latest ones and reports them as JSON,
 * filtered by a path pattern. One mutex covers adding, reporting and clearing, so entries lie in
 * the order of their numbers and a report is a consistent snapshot.
 */
#include "request_log.h"

#include <set>

#include "text_util.h"

namespace tolmo::sim {

RequestLog::RequestLog() : start_(std::chrono::steady_clock::now()) {}

RequestEntry RequestLog::add(RequestEntry entry) {
    std::lock_guard lock(mutex_);
    entry.seq = ++seq_;
    entry.atMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    ++counts_[entry.path];
    entries_.push_back(entry);
    // Only the entries are capped, not the counts: after 20001 requests the report says total
    // 20001 but lists 20000, and "connections" is drawn from those listed.
    if (entries_.size() > kKept) entries_.pop_front();
    return entry;
}

nlohmann::ordered_json RequestLog::json(const std::string& pathGlob) const {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    long long total = 0;
    for (const auto& [path, n] : counts_) {
        if (!pathGlob.empty() && !globMatch(pathGlob, path)) continue;
        counts[path] = n;
        total += n;
    }
    nlohmann::ordered_json requests = nlohmann::ordered_json::array();
    std::set<int> connections;
    for (const auto& e : entries_) {
        if (!pathGlob.empty() && !globMatch(pathGlob, e.path)) continue;
        connections.insert(e.connection);
        requests.push_back({{"seq", e.seq},
                            {"at_ms", e.atMs},
                            {"method", e.method},
                            {"path", e.path},
                            {"query", e.query},
                            {"status", e.status},
                            {"auth", e.auth},
                            {"reply", e.reply},
                            {"fault", e.fault},
                            {"range", e.range},
                            {"received", e.received},
                            {"connection", e.connection}});
    }
    return {{"total", total},
            {"counts", counts},
            {"connections", static_cast<long long>(connections.size())},
            {"requests", requests}};
}

// The number and the start time are left alone: if 7 requests came before, the next one is still
// number 8.
void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    counts_.clear();
}

}  // namespace tolmo::sim
