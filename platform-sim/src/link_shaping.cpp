// The slow link of the fault switch: bodies read and sent at a rate, stalls that send or read
// nothing while the connection stays open, and replies cut short after their head.
#include "connection_drop.h"
#include "pace.h"
#include "request_context.h"
#include "sim_server.h"

#include <chrono>
#include <memory>

namespace tolmo::sim {
namespace {

// How often a hold looks whether the client has given up.
constexpr int kHoldSliceMs = 100;

// The body bytes a cut sends: always fewer than the whole.
size_t cutLength(const RequestContext& c, size_t total) {
    size_t wanted = c.cutAt >= 0 ? static_cast<size_t>(c.cutAt) : static_cast<size_t>(c.cutAtFraction * total);
    return std::min(wanted, total - 1);
}

}  // namespace

void SimServer::hold(const httplib::Request& req, int ms) {
    const int fd = findConnection(req.local_port, req.remote_port);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int slice = kHoldSliceMs;
        if (ms > 0) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) return;
            slice = static_cast<int>(std::min<long long>(left, kHoldSliceMs));
        }
        if (!pause(slice)) return;
        if (fd >= 0 && peerClosed(fd)) return;
    }
}

void SimServer::stallAnswer(const httplib::Request& req, httplib::Response& res) {
    RequestContext& c = requestContext();
    c.stall = false;
    hold(req, c.stallMs);
    dropConnection(req.local_port, req.remote_port);
    res.status = 499;  // only for the log: the client gets a cut answer, if it is still there
}

bool SimServer::readBody(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                         std::string& body) {
    RequestContext& c = requestContext();
    c.bodyRead = true;
    const bool stalls = c.stall;
    if (!stalls || c.stallAfter > 0) {
        Pace pace(c.rate);
        bool stopped = false;
        // The library hands the body on in the pieces it reads (4 kB at most): the stall begins
        // after the piece that reaches stall_after, the rate holds back the next read.
        bool whole = reader([&](const char* data, size_t n) {
            body.append(data, n);
            c.received = static_cast<long long>(body.size());
            if (stalls && c.received >= c.stallAfter) return false;
            if (c.rate > 0 && !pause(pace.after(n))) {
                stopped = true;
                return false;
            }
            return true;
        });
        if (stopped) {
            res.status = 503;
            return false;
        }
        if (!whole && !stalls) {
            // The client went away, or sent a body that cannot be read: nothing is stored.
            if (res.status < 400) res.status = 400;
            res.set_header("Connection", "close");
            return false;
        }
    }
    // A stall after the whole body (stall_after at or past its end) comes before the answer.
    if (stalls) {
        stallAnswer(req, res);
        return false;
    }
    return true;
}

void SimServer::shapeReply(const httplib::Request& req, httplib::Response& res) {
    const RequestContext& c = requestContext();
    // An empty body has nothing to trickle or cut short.
    if ((c.rate <= 0 && !c.cut) || req.method == "HEAD" || res.status == 499 || res.body.empty()) return;
    // After the routing the head is final: the announced length is the whole body's.
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    if (!res.has_header("Content-Length")) res.set_header("Content-Length", std::to_string(body->size()));
    const size_t sent = c.cut ? cutLength(c, body->size()) : body->size();
    auto pace = std::make_shared<Pace>(c.rate);
    const long long rate = c.rate;
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");  // set again by the provider
    res.set_content_provider(body->size(), type,
                             [this, body, sent, pace, rate](size_t offset, size_t, httplib::DataSink& sink) {
                                 // A false return ends the transfer and closes the connection: the client has fewer
                                 // bytes than announced.
                                 if (offset >= sent) return false;
                                 size_t piece = std::min(sent - offset, pace->piece());
                                 if (!sink.write(body->data() + offset, piece)) return false;
                                 return rate <= 0 || pause(pace->after(piece));
                             });
}

}  // namespace tolmo::sim
