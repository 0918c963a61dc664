/*
 * Implements small loopback servers that let tests observe an HTTP client from the far end. Each
 * listening server binds a free port in its constructor and answers on a thread of its own, while
 * the test asks for the URL and reads what was recorded. Data handed from the server's threads to
 * the test goes through a mutex or an atomic. The destructors first make the thread's blocking
 * call return and then join it, so no thread outlives the object it uses.
 */
#include "http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tolmo::test {

namespace {

// A socket bound to 127.0.0.1 on a free port; -1 on failure.
int bindLoopback(int& port) {
    // Close-on-exec keeps the socket out of any program that the test process starts.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below then reads back which it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

HttpTestServer::HttpTestServer() {
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("hello " + req.get_param_value("n"), "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "application/octet-stream");
    });
    server_.Put("/upload", [this](const httplib::Request& req, httplib::Response& res) {
        {
            // Handlers run on the server's threads while the test may be reading, so the body and
            // its length change together under the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            uploaded_ = req.body;
            uploadedLength_ = req.get_header_value("Content-Length");
        }
        res.status = 201;
        res.set_content("stored", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'b'), "application/octet-stream");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // Set before the wait, so a test can tell that its request is being held here and act
        // while it is in flight.
        slowEntered_ = true;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wake-ups and a gate that is already open. The reply is
            // sent in either case, whether the gate opened or the time ran out.
            gateChanged_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_; });
        }
        slowFinished_ = true;
        res.set_content("late", "text/plain");
    });
    server_.Get("/pause", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("paused " + req.get_param_value("n"), "text/plain");
    });
    server_.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello?n=again"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });

    // Binding happens before the thread starts, so the port is known early. The constructor then
    // waits until the server is running, and a test can connect at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The gate opens first, because a handler still held in /slow would delay the end of the server
// and with it the join.
HttpTestServer::~HttpTestServer() {
    openGate();
    server_.stop();
    thread_.join();
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::openGate() {
    {
        // Changing the flag under the mutex closes the gap between a waiter's check and its sleep,
        // in which the notification would be lost. The gate is not closed again, so later requests
        // pass straight through.
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = true;
    }
    gateChanged_.notify_all();
}

std::string HttpTestServer::uploaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploaded_;
}

std::string HttpTestServer::uploadedLength() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploadedLength_;
}

RawRequestServer::RawRequestServer() {
    listener_ = bindLoopback(port_);
    // On failure no thread is started; the destructor therefore checks joinable() before it joins.
    if (listener_ < 0 || ::listen(listener_, 1) != 0) return;
    thread_ = std::thread([this] {
        const int conn = ::accept(listener_, nullptr, nullptr);
        if (conn < 0) return;
        std::string got;
        char buf[4096];
        // A head may arrive in several pieces, so reading goes on until the blank line is in or
        // the peer stops sending.
        while (got.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(conn, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Stored before the reply goes out, so a client that has its answer can already read
            // it. For "GET /raw HTTP/1.1" without headers the blank line is found at 17, and 21
            // bytes are kept.
            request_ = got.substr(0, got.find("\r\n\r\n") + 4);
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        [[maybe_unused]] auto w = ::write(conn, reply.data(), reply.size());
        ::close(conn);
    });
}

RawRequestServer::~RawRequestServer() {
    // Unblocks an accept that never got its connection.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    // The descriptor is closed only after the join; otherwise its number could be reused while the
    // thread still calls accept on it.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string RawRequestServer::request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
}

CannedReplyServer::CannedReplyServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = bindLoopback(port_);
    if (listener_ < 0 || ::listen(listener_, 8) != 0) return;
    thread_ = std::thread([this] {
        // Connections are served one after another, each with a fresh buffer; the request is read
        // up to its blank line and then dropped.
        for (;;) {
            const int conn = ::accept(listener_, nullptr, nullptr);
            if (conn < 0) return;  // the listener was shut down
            std::string got;
            char buf[4096];
            while (got.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(conn, buf, sizeof buf);
                if (n <= 0) break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            [[maybe_unused]] auto w = ::write(conn, reply_.data(), reply_.size());
            ::close(conn);
        }
    });
}

CannedReplyServer::~CannedReplyServer() {
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

// Holding the bound socket open keeps other programs from taking the port, so a connection attempt
// goes on being refused.
RefusingPort::RefusingPort() { fd_ = bindLoopback(port_); }

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolmo::test
