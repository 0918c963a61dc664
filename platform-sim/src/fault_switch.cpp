/*
 * Holds the faults waiting to be applied to requests, in the order they were added. parse() turns
 * JSON into a Fault without touching the list; add() then gives it an id and appends it, and
 * take() hands the first match to a request and counts it down. The methods that use the list each
 * hold mutex_ for their whole run.
 */
#include "fault_switch.h"

#include "text_util.h"

#include <array>
#include <utility>

namespace tolmo::sim {
namespace {

// Read both ways: parse() looks up a kind by name, faultKindName() a name by kind. A new kind
// needs a row here, the array size raised and its name in the error text of parse().
constexpr std::array<std::pair<FaultKind, const char*>, 8> kKinds{{
    {FaultKind::Refuse, "refuse"},
    {FaultKind::InvalidSession, "invalid_session"},
    {FaultKind::NotJson, "not_json"},
    {FaultKind::Status, "status"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Drop, "drop"},
    {FaultKind::LoseReply, "lose_reply"},
    {FaultKind::Reply, "reply"},
}};

// A missing key is no error and leaves out as it was, so the caller's default stands. False means
// a wrong type, with error filled in.
bool readText(const nlohmann::json& fault, const char* key, std::string& out, std::string& error) {
    if (!fault.contains(key)) return true;
    if (!fault[key].is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = fault[key].get<std::string>();
    return true;
}

bool readInt(const nlohmann::json& fault, const char* key, int low, int high, int& out, std::string& error) {
    if (!fault.contains(key)) return true;
    // The range is tested as long long, before the value is narrowed to int: 3000000000 is refused
    // rather than wrapped. Both bounds are allowed.
    if (!fault[key].is_number_integer() || fault[key].get<long long>() < low || fault[key].get<long long>() > high) {
        error = std::string("\"") + key + "\" must be an integer from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    out = fault[key].get<int>();
    return true;
}

}  // namespace

const char* faultKindName(FaultKind kind) {
    for (auto [k, name] : kKinds)
        if (k == kind) return name;
    return "?";
}

std::optional<Fault> FaultSwitch::parse(const nlohmann::json& fault, std::string& error) {
    if (!fault.is_object()) {
        error = "a fault is a JSON object";
        return std::nullopt;
    }
    Fault f;
    std::string kind;
    // The || chain stops at the first bad member, so error describes that one.
    if (!readText(fault, "kind", kind, error) || !readText(fault, "path", f.path, error) ||
        !readText(fault, "method", f.method, error) || !readText(fault, "query", f.query, error) ||
        !readText(fault, "description", f.description, error) || !readText(fault, "body", f.body, error) ||
        !readInt(fault, "count", 1, 1000000, f.remaining, error) ||
        !readInt(fault, "status", 100, 599, f.status, error) || !readInt(fault, "delay_ms", 0, 600000, f.delayMs, error))
        return std::nullopt;
    bool known = false;
    for (auto [k, name] : kKinds) {
        if (kind == name) {
            f.kind = k;
            known = true;
        }
    }
    // A fault without "kind" ends here too, since the empty text matches no row.
    if (!known) {
        error = "\"kind\" must be one of refuse, invalid_session, not_json, status, delay, drop, lose_reply, reply";
        return std::nullopt;
    }
    // The empty test must come first, as front() on an empty text is undefined. "*" is the one
    // path accepted without a leading slash.
    if (f.path.empty() || (f.path.front() != '/' && f.path != "*")) {
        error = "\"path\" must be a path (or a glob) beginning with /";
        return std::nullopt;
    }
    if (f.kind == FaultKind::Reply && f.body.empty()) {
        error = "a reply needs \"body\"";
        return std::nullopt;
    }
    // readInt() lets 0 through for the other kinds; a delay of 0 would do nothing.
    if (f.kind == FaultKind::Delay && f.delayMs == 0) {
        error = "a delay needs \"delay_ms\"";
        return std::nullopt;
    }
    return f;
}

int FaultSwitch::add(Fault fault) {
    std::lock_guard lock(mutex_);
    // The id is drawn under the lock, so two simultaneous calls cannot get the same one.
    fault.id = nextId_++;
    faults_.push_back(fault);
    return fault.id;
}

// The earliest added match wins. An empty method or query matches any request, and query is a
// plain substring: "page=1" also matches "page=12".
std::optional<Fault> FaultSwitch::take(const std::string& method, const std::string& path, const std::string& query) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!globMatch(it->path, path)) continue;
        if (!it->method.empty() && it->method != method) continue;
        if (!it->query.empty() && query.find(it->query) == std::string::npos) continue;
        Fault taken = *it;
        // With remaining at 2, the first take leaves 1 and the second reaches 0 and removes the
        // fault. The copy is made before this because erase() invalidates the iterator.
        if (--it->remaining == 0) faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

nlohmann::ordered_json FaultSwitch::list() const {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& f : faults_) {
        out.push_back({{"id", f.id},
                       {"kind", faultKindName(f.kind)},
                       {"path", f.path},
                       {"method", f.method},
                       {"query", f.query},
                       {"remaining", f.remaining},
                       {"status", f.status},
                       {"delay_ms", f.delayMs},
                       {"description", f.description}});
    }
    return out;
}

// nextId_ is not reset, so ids given out earlier are not reused after clearing.
void FaultSwitch::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

}  // namespace tolmo::sim
