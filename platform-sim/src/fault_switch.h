#pragma once
// The fault switch: the next N requests (or every one) that match a path (a glob, '*' matches
// anything), and optionally a method and a piece of the query, are answered with a fault instead
// of the reply, or get the reply over a slow link (late, trickled, stalled or cut short).
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tolmo::sim {

enum class FaultKind {
    Refuse,          // an "E" reply with a description
    InvalidSession,  // the platform's refusal of the token
    NotJson,         // a body that is not JSON
    Status,          // the reply (or an "E" reply with the description) under another HTTP status
    Delay,           // the reply, late
    Drop,            // the connection closed without an answer
    LoseReply,       // the usual handling (a record is stored), then the connection closed instead of its reply
    Reply,           // a given JSON body in place of the reply (replies the demo data never gives)
    Shape,           // the usual handling over a slow link: late (delayMs), the bodies moved at rate
    Stall,           // no byte of the answer (or no more of the body read) for stallMs, then dropped
    Cut,             // the reply's head as announced, then only part of its body and the connection closed
};

const char* faultKindName(FaultKind kind);

struct Fault {
    int id = 0;
    FaultKind kind = FaultKind::Refuse;
    std::string path;    // glob over the request path, without the query
    std::string method;  // empty: any
    std::string query;   // empty: any; otherwise a piece the raw query must contain
    int remaining = 1;   // -1: every matching request, never used up
    int status = 0;      // 0: the kind's own status
    int delayMs = 0;     // waited before the answer, for every kind (LoseReply: after the handling)
    std::string description;
    std::string body;           // NotJson, Reply: the body sent
    long long rate = 0;         // bytes per second of the request body read and the reply body sent; 0: no limit
    int stallMs = 0;            // Stall: how long; 0 until the client closes or the server stops
    long long stallAfter = -1;  // Stall: body bytes read first; -1: the stall comes before the body
    long long cutAt = -1;       // Cut: body bytes sent; -1: cutAtFraction of the body
    double cutAtFraction = 0.5;
};

class FaultSwitch {
public:
    // Reads a fault from its JSON form; the error text says what is wrong.
    static std::optional<Fault> parse(const nlohmann::json& fault, std::string& error);

    int add(Fault fault);
    // The first armed fault matching the request, counted down by one.
    std::optional<Fault> take(const std::string& method, const std::string& path, const std::string& query);
    nlohmann::ordered_json list() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Fault> faults_;
    int nextId_ = 1;
};

}  // namespace tolmo::sim
