#include "sim_server.h"

#include "connection_drop.h"
#include "reply.h"
#include "request_context.h"
#include "text_util.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <iostream>

namespace tolmo::sim {
namespace {

thread_local RequestContext context;

bool isAdmin(const std::string& path) {
    return path == "/__admin" || path.rfind("/__admin/", 0) == 0;
}

std::string queryOf(const httplib::Request& req) {
    auto q = req.target.find('?');
    return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

int kindStatus(FaultKind kind) {
    switch (kind) {
        case FaultKind::InvalidSession:
            return 401;
        case FaultKind::Status:
            return 500;
        default:
            return 200;
    }
}

}  // namespace

RequestContext& requestContext() {
    return context;
}

SimServer::SimServer(const Dataset& data, Store& store, SimOptions options)
    : data_(data), store_(store), options_(std::move(options)) {
    // Only SO_REUSEADDR: cpp-httplib's default SO_REUSEPORT would let a second server share a
    // port that is in use. Buffers set on the listening socket before it listens are those of every
    // connection it accepts: small ones make a slow reader look like a slow link to the client,
    // where the kernel would otherwise take megabytes at once.
    server_.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (options_.socketBuffer > 0) {
            setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &options_.socketBuffer, sizeof options_.socketBuffer);
            setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &options_.socketBuffer, sizeof options_.socketBuffer);
        }
        listenSocket_ = sock;
    });
    // Enough workers that delayed replies and kept-alive connections do not hold up the poll.
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Replies go out as written: without it a kept-alive client's delayed ACK holds every small
    // reply's body back by tens of milliseconds.
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_timeout(2);
    // A kept-alive connection serves as many requests as the client sends (the library's default
    // closes it after 5).
    server_.set_keep_alive_max_count(100000);
    server_.set_payload_max_length(size_t{512} << 20);
    server_.set_pre_routing_handler([this](const auto& req, auto& res) {
        const auto handled = before(req, res);
        // Answered before its body was read: the body would be taken for the next request on a
        // kept-alive connection, so the client is told to close it.
        if (handled == httplib::Server::HandlerResponse::Handled && hasBody(req)) res.set_header("Connection", "close");
        return handled;
    });
    server_.set_post_routing_handler([this](const auto& req, auto& res) { after(req, res); });
    server_.set_exception_handler([](const auto& req, auto& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "platform-sim: " << req.method << " " << req.path << " failed: " << what << std::endl;
        replyE(res, 500, "Internal error of the platform");
    });
    routePlatform();
    routeSync();
    routeAdmin();
}

int SimServer::bind(int port) {
    errno = 0;
    if (port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    // The library listens with a backlog of 5, too few for a benchmark's burst of connections; a
    // second listen() on a listening socket only changes its backlog (the kernel caps it at
    // net.core.somaxconn).
    if (port_ > 0 && listenSocket_ >= 0) ::listen(listenSocket_, 4096);
    return port_;
}

void SimServer::run() {
    server_.listen_after_bind();
}

void SimServer::stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
}

bool SimServer::pause(int ms) {
    std::unique_lock lock(stopMutex_);
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

bool SimServer::hasBody(const httplib::Request& req) {
    const std::string length = req.get_header_value("Content-Length");
    return (!length.empty() && length != "0") || req.has_header("Transfer-Encoding");
}

bool SimServer::needsToken(const std::string& path) const {
    // Media, the evidence upload and the evidence's own address are fetched without headers.
    for (const char* open : {"/media/", "/uploads/", "/evidences/"})
        if (path.rfind(open, 0) == 0) return false;
    return !isAdmin(path);
}

httplib::Server::HandlerResponse SimServer::before(const httplib::Request& req, httplib::Response& res) {
    using Handled = httplib::Server::HandlerResponse;
    context = RequestContext{};
    // Ranges are answered by the routes that serve files (byte_ranges.h), with If-Range and an
    // ETag; the library's own handling would cut every other reply too. The request is the
    // library's own non-const object, handed on as const.
    const_cast<httplib::Request&>(req).ranges.clear();
    if (isAdmin(req.path)) return Handled::Unhandled;

    if (auto fault = faults_.take(req.method, req.path, queryOf(req))) {
        context.fault = faultKindName(fault->kind);
        context.rate = fault->rate;
        if (fault->kind == FaultKind::LoseReply) {
            context.loseReply = true;
            context.loseReplyAfterMs = fault->delayMs;
        } else if (fault->delayMs > 0 && !pause(fault->delayMs)) {
            res.status = 503;
            return Handled::Handled;
        }
        int status = fault->status ? fault->status : kindStatus(fault->kind);
        std::string description = fault->description.empty() ? "Refused by the fault switch" : fault->description;
        switch (fault->kind) {
            case FaultKind::Refuse:
                replyE(res, status, description);
                return Handled::Handled;
            case FaultKind::InvalidSession:
                replyE(res, status, kInvalidSession);
                return Handled::Handled;
            case FaultKind::NotJson:
                res.status = status;
                res.set_content(
                    fault->body.empty() ? "<html><body><h1>502 Bad Gateway</h1></body></html>" : fault->body,
                    "text/html");
                return Handled::Handled;
            case FaultKind::Status:
                if (!fault->description.empty()) {
                    replyE(res, status, fault->description);
                    return Handled::Handled;
                }
                context.status = status;  // the usual reply, under this status
                break;
            case FaultKind::Delay:
                break;
            case FaultKind::Drop:
                dropConnection(req.local_port, req.remote_port);
                res.status = 499;  // only for the log: nothing reaches the client
                return Handled::Handled;
            case FaultKind::LoseReply:
                break;
            case FaultKind::Reply:
                res.status = status;
                res.set_content(fault->body, "application/json");
                return Handled::Handled;
            case FaultKind::Shape:
                break;
            case FaultKind::Stall:
                context.stall = true;
                context.stallMs = fault->stallMs;
                context.stallAfter = fault->stallAfter;
                if (fault->stallAfter < 0) {
                    stallAnswer(req, res);
                    return Handled::Handled;
                }
                break;  // taken by the body's reader, or after the handling where there is none
            case FaultKind::Cut:
                context.cut = true;
                context.cutAt = fault->cutAt;
                context.cutAtFraction = fault->cutAtFraction;
                break;
        }
    }

    if (needsToken(req.path)) {
        std::string token = req.get_header_value("Authorization");
        bool known = std::find(options_.tokens.begin(), options_.tokens.end(), token) != options_.tokens.end();
        context.auth = known ? "ok" : req.has_header("Authorization") ? "refused(" + maskToken(token) + ")" : "missing";
        if (!known) {
            replyE(res, 401, kInvalidSession);
            return Handled::Handled;
        }
    }
    return Handled::Unhandled;
}

void SimServer::after(const httplib::Request& req, httplib::Response& res) {
    if (isAdmin(req.path)) return;
    if (context.stall) stallAnswer(req, res);
    if (context.status) res.status = context.status;
    if (context.loseReply) {
        // Handled and stored; the client never learns it.
        if (context.loseReplyAfterMs > 0) pause(context.loseReplyAfterMs);
        dropConnection(req.local_port, req.remote_port);
        res.status = 499;
    }
    RequestEntry entry;
    entry.method = req.method;
    entry.path = req.path;
    entry.query = queryOf(req);
    entry.status = res.status;
    entry.auth = context.auth.rfind("refused", 0) == 0 ? "refused" : context.auth;
    entry.reply = replyType(res);
    entry.fault = context.fault;
    entry.range = req.get_header_value("Range");
    entry.connection = req.remote_port;
    entry.received = context.bodyRead ? context.received : static_cast<long long>(req.body.size());
    entry = requests_.add(entry);
    shapeReply(req, res);
    const std::string auth = context.auth;
    // A request the library answers itself (a Range it cannot read) comes here without the
    // pre-routing handler: it must not inherit this one's context.
    context = RequestContext{};
    if (options_.quiet) return;
    std::string line = req.method + " " + req.path + (entry.query.empty() ? "" : "?" + entry.query) + " -> " +
                       std::to_string(res.status) + (entry.reply.empty() ? "" : " " + entry.reply) + " auth=" + auth +
                       (entry.fault.empty() ? "" : " fault=" + entry.fault);
    print(line);
}

void SimServer::print(const std::string& line) {
    std::lock_guard lock(printMutex_);
    std::cout << line << std::endl;
}

}  // namespace tolmo::sim
