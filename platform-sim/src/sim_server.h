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
    int socketBuffer = 0;             // SO_RCVBUF and SO_SNDBUF of every connection; 0: the system's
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

    // The slow link (link_shaping.cpp).
    // Reads the request's body at the rate of its fault, or up to its stall; false when the body
    // did not come whole (the connection is then dropped, or the server stops).
    bool readBody(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                  std::string& body);
    // Sends and reads nothing for ms milliseconds, 0: until the client closes or the server stops.
    void hold(const httplib::Request& req, int ms);
    // A stall that no reader took, then the connection dropped.
    void stallAnswer(const httplib::Request& req, httplib::Response& res);
    // The reply's body handed to cpp-httplib as a provider that trickles it at the rate, or stops
    // short of it for a cut; its announced length stays.
    void shapeReply(const httplib::Request& req, httplib::Response& res);
    void print(const std::string& line);

    const Dataset& data_;
    Store& store_;
    SimOptions options_;
    httplib::Server server_;
    FaultSwitch faults_;
    RequestLog requests_;
    int port_ = 0;
    int listenSocket_ = -1;

    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::mutex printMutex_;
};

}  // namespace tolmo::sim
