#pragma once
// Every request the platform answered (admin requests aside), in order, with its time since start:
// what the tests read to see that a poll arrives on time, or that a request was never sent.
#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace tolmo::sim {

struct RequestEntry {
    long long seq = 0;
    double atMs = 0;  // since the platform started
    std::string method;
    std::string path;
    std::string query;
    int status = 0;
    std::string auth;        // "ok", "missing", "refused", or "-" where no token is asked
    std::string reply;       // "S", "E", or empty when the body is no envelope
    std::string fault;       // the fault's kind, or empty
    std::string range;       // the request's Range header, or empty
    long long received = 0;  // bytes of the request's body read
    int connection = 0;      // the client's port: requests of one connection share it
};

class RequestLog {
public:
    RequestLog();
    // Stamps the entry's number and time.
    RequestEntry add(RequestEntry entry);
    // {"total": n, "counts": {path: n}, "connections": n, "requests": [...]}; pathGlob empty: every
    // path. "connections": the client connections the requests kept came over.
    nlohmann::ordered_json json(const std::string& pathGlob) const;
    void clear();

private:
    static constexpr size_t kKept = 20000;
    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point start_;
    std::deque<RequestEntry> entries_;
    std::map<std::string, long long> counts_;
    long long seq_ = 0;
};

}  // namespace tolmo::sim
