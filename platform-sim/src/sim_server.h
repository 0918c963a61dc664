#pragma once
// The stand-in platform: the REST endpoints the module calls, its media, the log and evidence
// upload, and the admin paths (received records, request log, fault switch), on 127.0.0.1 only.
#include "dataset.h"
#include "fault_switch.h"
#include "request_log.h"
#include "store.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tolmo::sim {

struct SimOptions {
    std::vector<std::string> tokens;  // accepted "Authorization" values, exactly as sent
    bool quiet = false;               // no line per request on standard output
};

class SimServer {
public:
    SimServer(const Dataset& data, Store& store, SimOptions options);

    // Binds 127.0.0.1:port (0: a free port) and returns the port, or -1 with errno set.
    int bind(int port);
    // Answers requests until stop().
    void run();
    // From any thread: ends waiting faults at once, then the server.
    void stop();

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void routePlatform();
    void routeSync();
    void routeAdmin();
    httplib::Server::HandlerResponse before(const httplib::Request& req, httplib::Response& res);
    static bool hasBody(const httplib::Request& req);
    void after(const httplib::Request& req, httplib::Response& res);
    bool needsToken(const std::string& path) const;
    // Waits ms milliseconds; false when the server stops meanwhile.
    bool pause(int ms);
    void print(const std::string& line);

    const Dataset& data_;
    Store& store_;
    SimOptions options_;
    httplib::Server server_;
    FaultSwitch faults_;
    RequestLog requests_;
    int port_ = 0;

    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::mutex printMutex_;
};

}  // namespace tolmo::sim
