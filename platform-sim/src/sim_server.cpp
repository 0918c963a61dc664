#include "sim_server.h"

#include "connection_drop.h"
#include "reply.h"
#include "text_util.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <iostream>

namespace tolmo::sim {
namespace {

// What the handlers of one request leave for the logging after it; handlers run on the thread
// that read the request.
struct RequestContext {
    std::string auth = "-";
    std::string fault;
    int status = 0;  // replaces the reply's status when not 0
    bool loseReply = false;
    int loseReplyAfterMs = 0;
};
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

SimServer::SimServer(const Dataset& data, Store& store, SimOptions options)
    : data_(data), store_(store), options_(std::move(options)) {
    // Only SO_REUSEADDR: cpp-httplib's default SO_REUSEPORT would let a second server share a
    // port that is in use.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Enough workers that delayed replies and kept-alive connections do not hold up the poll.
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Replies go out as written: without it a kept-alive client's delayed ACK holds every small
    // reply's body back by tens of milliseconds.
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_timeout(2);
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
    if (isAdmin(req.path)) return Handled::Unhandled;

    if (auto fault = faults_.take(req.method, req.path, queryOf(req))) {
        context.fault = faultKindName(fault->kind);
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
    entry = requests_.add(entry);
    if (options_.quiet) return;
    std::string line = req.method + " " + req.path + (entry.query.empty() ? "" : "?" + entry.query) + " -> " +
                       std::to_string(res.status) + (entry.reply.empty() ? "" : " " + entry.reply) +
                       " auth=" + context.auth + (entry.fault.empty() ? "" : " fault=" + entry.fault);
    print(line);
}

void SimServer::print(const std::string& line) {
    std::lock_guard lock(printMutex_);
    std::cout << line << std::endl;
}

}  // namespace tolmo::sim
