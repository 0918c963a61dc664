/*
 * Validates faults given as JSON, keeps the armed ones in a list and hands them out to matching
 * requests. parse builds a Fault without touching the list; add gives it an id and appends it, and
 * take searches in that order, using up one count per match. The list and the id counter are
 * shared between threads, so add, take, list and clear each hold the mutex for their whole run.
 */
#include "fault_switch.h"

#include "text_util.h"

#include <array>
#include <utility>

namespace tolmo::sim {
namespace {

// Read in both directions: parse turns a name into a kind, faultKindName a kind into a name. A
// kind without a row here cannot be armed from JSON and is listed as "?". The names are repeated
// by hand in parse's error text, so a new row has to be added there too.
constexpr std::array<std::pair<FaultKind, const char*>, 11> kKinds{{
    {FaultKind::Refuse, "refuse"},
    {FaultKind::InvalidSession, "invalid_session"},
    {FaultKind::NotJson, "not_json"},
    {FaultKind::Status, "status"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Drop, "drop"},
    {FaultKind::LoseReply, "lose_reply"},
    {FaultKind::Reply, "reply"},
    {FaultKind::Shape, "shape"},
    {FaultKind::Stall, "stall"},
    {FaultKind::Cut, "cut"},
}};

// An absent key counts as success and leaves out at its default; a key that is present with any
// other type, null included, is an error. The presence test has to come first, since operator[] on
// a const object requires the key to exist.
bool readText(const nlohmann::json& fault, const char* key, std::string& out, std::string& error) {
    if (!fault.contains(key)) return true;
    if (!fault[key].is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = fault[key].get<std::string>();
    return true;
}

// As readText, with both bounds inclusive. The range is checked as long long before the cast, so
// low and high must themselves fit Int for the value to survive the narrowing.
template <typename Int>
bool readInt(const nlohmann::json& fault, const char* key, long long low, long long high, Int& out,
             std::string& error) {
    if (!fault.contains(key)) return true;
    if (!fault[key].is_number_integer() || fault[key].get<long long>() < low || fault[key].get<long long>() > high) {
        error = std::string("\"") + key + "\" must be an integer from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    out = static_cast<Int>(fault[key].get<long long>());
    return true;
}

// "count": -1 for every matching request, otherwise how many.
bool readCount(const nlohmann::json& fault, int& out, std::string& error) {
    // Tested before readInt, whose range starts at 1 and would refuse -1. A count of 0 is refused
    // as well.
    if (fault.contains("count") && fault["count"] == -1) {
        out = -1;
        return true;
    }
    if (readInt(fault, "count", 1, 1000000, out, error)) return true;
    error += ", or -1 for every matching request";
    return false;
}

// A member that only some kinds read: refused elsewhere, so that a misspelt fault is not
// silently a different one.
bool onlyFor(const nlohmann::json& fault, const char* key, bool allowed, const char* kinds, std::string& error) {
    if (!fault.contains(key) || allowed) return true;
    error = std::string("\"") + key + "\" belongs to " + kinds;
    return false;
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
    // The chain stops at the first member that fails, so error describes that one alone. A missing
    // "kind" passes here as an empty text and is refused by the name lookup below.
    if (!readText(fault, "kind", kind, error) || !readText(fault, "path", f.path, error) ||
        !readText(fault, "method", f.method, error) || !readText(fault, "query", f.query, error) ||
        !readText(fault, "description", f.description, error) || !readText(fault, "body", f.body, error) ||
        !readCount(fault, f.remaining, error) || !readInt(fault, "status", 100, 599, f.status, error) ||
        !readInt(fault, "delay_ms", 0, 600000, f.delayMs, error) ||
        !readInt(fault, "rate", 1, 1000000000, f.rate, error) ||
        !readInt(fault, "stall_ms", 0, 600000, f.stallMs, error) ||
        !readInt(fault, "stall_after", 0, 1LL << 40, f.stallAfter, error) ||
        !readInt(fault, "cut_at", 0, 1LL << 40, f.cutAt, error))
        return std::nullopt;
    if (fault.contains("cut_at_fraction")) {
        const auto& fraction = fault["cut_at_fraction"];
        if (!fraction.is_number() || fraction.get<double>() < 0 || fraction.get<double>() >= 1) {
            error = "\"cut_at_fraction\" must be a number from 0 up to (not including) 1";
            return std::nullopt;
        }
        f.cutAtFraction = fraction.get<double>();
    }
    bool known = false;
    for (auto [k, name] : kKinds) {
        if (kind == name) {
            f.kind = k;
            known = true;
        }
    }
    if (!known) {
        error =
            "\"kind\" must be one of refuse, invalid_session, not_json, status, delay, drop, lose_reply, reply, "
            "shape, stall, cut";
        return std::nullopt;
    }
    const bool stall = f.kind == FaultKind::Stall, cut = f.kind == FaultKind::Cut;
    // These checks look at the JSON and not at f, where a member left out cannot be told from one
    // given with its default value.
    if (!onlyFor(fault, "stall_ms", stall, "a stall", error) ||
        !onlyFor(fault, "stall_after", stall, "a stall", error) || !onlyFor(fault, "cut_at", cut, "a cut", error) ||
        !onlyFor(fault, "cut_at_fraction", cut, "a cut", error) ||
        !onlyFor(fault, "rate", !stall && f.kind != FaultKind::Drop && f.kind != FaultKind::LoseReply,
                 "the kinds that answer", error))
        return std::nullopt;
    if (fault.contains("cut_at") && fault.contains("cut_at_fraction")) {
        error = "a cut takes \"cut_at\" or \"cut_at_fraction\", not both";
        return std::nullopt;
    }
    if (f.path.empty() || (f.path.front() != '/' && f.path != "*")) {
        error = "\"path\" must be a path (or a glob) beginning with /";
        return std::nullopt;
    }
    if (f.kind == FaultKind::Reply && f.body.empty()) {
        error = "a reply needs \"body\"";
        return std::nullopt;
    }
    if (f.kind == FaultKind::Delay && f.delayMs == 0) {
        error = "a delay needs \"delay_ms\"";
        return std::nullopt;
    }
    // A rate of 0 can only mean that none was given, as readInt accepts it from 1 up.
    if (f.kind == FaultKind::Shape && f.delayMs == 0 && f.rate == 0) {
        error = "a shape needs \"rate\" or \"delay_ms\"";
        return std::nullopt;
    }
    return f;
}

int FaultSwitch::add(Fault fault) {
    std::lock_guard lock(mutex_);
    // Replaces whatever id the caller had set. clear leaves the counter alone, so a later fault
    // never gets the id of a removed one.
    fault.id = nextId_++;
    faults_.push_back(fault);
    return fault.id;
}

// The earliest armed match wins, so a fault with count -1 hides later ones that match the same
// requests. Matching and counting down under one lock keeps two simultaneous requests from both
// taking the last use.
std::optional<Fault> FaultSwitch::take(const std::string& method, const std::string& path, const std::string& query) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!globMatch(it->path, path)) continue;
        if (!it->method.empty() && it->method != method) continue;
        if (!it->query.empty() && query.find(it->query) == std::string::npos) continue;
        // Copied before the countdown, because erase destroys the element; the copy's remaining
        // therefore still includes this use. With a count of 2, the first take leaves 1 and the
        // second removes the fault.
        Fault taken = *it;
        if (it->remaining > 0 && --it->remaining == 0) faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

nlohmann::ordered_json FaultSwitch::list() const {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& f : faults_) {
        nlohmann::ordered_json one = {{"id", f.id},
                                      {"kind", faultKindName(f.kind)},
                                      {"path", f.path},
                                      {"method", f.method},
                                      {"query", f.query},
                                      {"remaining", f.remaining},
                                      {"status", f.status},
                                      {"delay_ms", f.delayMs},
                                      {"description", f.description},
                                      {"rate", f.rate}};
        if (f.kind == FaultKind::Stall) {
            one["stall_ms"] = f.stallMs;
            one["stall_after"] = f.stallAfter;
        }
        if (f.kind == FaultKind::Cut) {
            // parse refuses both forms together, and a negative cutAt means no byte position was
            // given, so the fraction applies: 0.5 unless set.
            if (f.cutAt >= 0)
                one["cut_at"] = f.cutAt;
            else
                one["cut_at_fraction"] = f.cutAtFraction;
        }
        out.push_back(std::move(one));
    }
    return out;
}

void FaultSwitch::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

}  // namespace tolmo::sim
