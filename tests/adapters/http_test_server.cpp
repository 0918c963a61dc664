/*
 * Runs small servers on the loopback address so that HTTP clients can be tested against exact
 * replies, delays and failures. One server routes requests to fixed handlers, others work on raw
 * sockets to record a request or send a canned or scripted reply, and two only hold a port in a
 * chosen state. The servers that answer do so on their own threads, so what handlers record for
 * the test is guarded by a mutex. Destructors first wake whatever blocks those threads, then join
 * them, and close the raw sockets last.
 */
#include "http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace tolmo::test {

namespace {

// A socket bound to 127.0.0.1 on a free port; -1 on failure.
int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    // Set only on success, so after a failure the caller's port keeps its old value.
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
    // Runs on a server thread while the test may be reading, so body and header are stored
    // together under the lock. The Content-Length is kept as text, just as the client sent it.
    server_.Put("/upload", [this](const httplib::Request& req, httplib::Response& res) {
        {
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
    // Sends the same 5000 bytes in size as /big but without announcing a length. Offsets 0 to 4500
    // each give 500 bytes, ten pieces in all, and the call at 5000 ends the body.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 5000) {
                sink.done();
                return true;
            }
            const std::string piece(500, 'c');
            return sink.write(piece.data(), piece.size());
        });
    });
    // The two flags let a test tell a request that has reached the handler from one that has
    // finished waiting. The gate is a stored flag, so opening it before the request arrives works
    // too.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        slowEntered_ = true;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The 20 second limit keeps a test that forgets the gate from hanging for good; the
            // reply is then sent anyway.
            gateChanged_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_; });
        }
        slowFinished_ = true;
        res.set_content("late", "text/plain");
    });
    server_.Get("/pause", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("paused " + req.get_param_value("n"), "text/plain");
    });
    server_.Get("/hold", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("n");
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Records the name before waiting, so held() shows which requests have arrived, in
            // order, while they are still unanswered.
            held_.push_back(name);
            // Either the general gate or the gate of this name lets the request go on. Looking up
            // an unknown name adds it as false, which is fine under the lock.
            gateChanged_.wait_for(lock, std::chrono::seconds(20), [&] { return gateOpen_ || named_[name]; });
        }
        res.set_content("held " + name, "text/plain");
    });
    server_.Get("/to-hello",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello?n=again"); });
    // Redirects out of HTTP to a local file, so a test can see what a client does with such a
    // target.
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });

    // Binding happens before the thread starts, so port_ is known and fixed when the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One request before any test's: what cpp-httplib sets up on its first one is then in place
    // before requests come at once (ThreadSanitizer cannot see that set-up in the uninstrumented
    // library and would report its first concurrent use).
    httplib::Client("127.0.0.1", port_).Get("/hello");
}

HttpTestServer::~HttpTestServer() {
    // Handlers waiting at a gate are released first; otherwise the join below could take as long
    // as their 20 second limit.
    openGate();
    server_.stop();
    thread_.join();
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::openGate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = true;
    }
    gateChanged_.notify_all();
}

// Opens the gate for one name and leaves it open. All waiters must be woken, because notify_one
// could pick a handler waiting for another name.
void HttpTestServer::openGate(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        named_[name] = true;
    }
    gateChanged_.notify_all();
}

// Returns a copy made under the lock, as handlers may add names at any time.
std::vector<std::string> HttpTestServer::held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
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
    // On failure no thread is started, which is why the destructor tests joinable() and the
    // descriptor separately.
    if (listener_ < 0 || ::listen(listener_, 1) != 0) return;
    thread_ = std::thread([this] {
        // Accepts a single connection and then ends, so one object records one request.
        const int conn = ::accept(listener_, nullptr, nullptr);
        if (conn < 0) return;
        std::string got;
        char buf[4096];
        // The head may arrive in several reads, so the search covers everything received so far
        // and not just the latest piece.
        while (got.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(conn, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request_ = got.substr(0, got.find("\r\n\r\n") + 4);
        }
        // The length of 2 matches the body "ok", so the client knows the reply is complete.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        [[maybe_unused]] auto w = ::write(conn, reply.data(), reply.size());
        ::close(conn);
    });
}

RawRequestServer::~RawRequestServer() {
    // Unblocks an accept that never got its connection.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    // Closed only after the join, so the thread cannot call accept on a number that has been
    // reused for something else.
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
        // Serves connections one after another on a single thread and gives each the same bytes.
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
            // Sent exactly as given, with nothing added or checked, so a test can supply a
            // malformed or cut-off reply.
            [[maybe_unused]] auto w = ::write(conn, reply_.data(), reply_.size());
            ::close(conn);
        }
    });
}

CannedReplyServer::~CannedReplyServer() {
    // Makes the blocked accept fail, which ends the loop and lets the join return.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

// ---- scripted ----

std::string ScriptedServer::Exchange::header(std::string_view name) const {
    // Starts at the end of the request line, so that line is not searched. For "GET /
    // HTTP/1.1\r\nHost: x\r\n\r\n" at is 14 and next is 23, so the line is the 7 characters from
    // 16, "Host: x".
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const std::size_t next = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const std::size_t colon = line.find(':');
        // The colon must stand exactly at the name's length, so "Host" does not match "Host-Extra:
        // 1". Case is ignored, as HTTP header names require.
        if (colon == name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0) {
            std::size_t from = colon + 1;
            while (from < line.size() && line[from] == ' ') ++from;
            return line.substr(from);
        }
        at = next;
    }
    // A missing header and one with an empty value give the same answer.
    return "";
}

bool ScriptedServer::Exchange::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the test program. A send may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ScriptedServer::Exchange::readBody(std::uint64_t length, std::size_t chunk, int pauseMs) {
    // Body bytes may have come in with the head and count first. With 300 of them and a length of
    // 1000, 700 are left to read from the socket.
    std::uint64_t got = std::min<std::uint64_t>(early_.size(), length);
    server_->bodyRead_ += got;
    std::vector<char> buf(chunk);
    while (got < length && !server_->stopping_) {
        // Never asks for more than the rest of the body: with 5000 bytes, a chunk of 4096 and
        // nothing early, a full first read leaves 904.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, length - got));
        const ssize_t n = ::read(fd_, buf.data(), want);
        if (n <= 0) return false;
        got += static_cast<std::uint64_t>(n);
        server_->bodyRead_ += static_cast<std::uint64_t>(n);
        // Reading slowly lets the receive buffer fill up, so the client's sending is held back as
        // well.
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    // False when the server is stopping before the whole body has arrived.
    return got == length;
}

void ScriptedServer::Exchange::hold() {
    while (!server_->stopping_) {
        // The 20 ms timeout brings the loop back to look at stopping_. POLLRDHUP must be asked for
        // to notice a client that closes, while POLLHUP and POLLERR are reported anyway.
        pollfd p{fd_, POLLRDHUP, 0};
        if (::poll(&p, 1, 20) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
    }
}

ScriptedServer::ScriptedServer(Script script, int receiveBuffer) : script_(std::move(script)) {
    listener_ = bindLoopback(port_);
    if (listener_ < 0) return;
    // Set before listen, so that accepted sockets inherit it and the window is sized from it.
    if (receiveBuffer > 0) ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (::listen(listener_, 16) != 0) return;
    acceptor_ = std::thread([this] {
        // The index counts accepted connections from 0, so a script can answer the first one
        // differently from a later one.
        for (int index = 0;; ++index) {
            const int conn = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) return;  // the listener was shut down
            std::lock_guard<std::mutex> lock(mutex_);
            // A connection accepted during shutdown is closed here, since it is not put on the
            // list that the destructor closes.
            if (stopping_) {
                ::close(conn);
                return;
            }
            connections_.push_back(conn);
            // Every connection gets its own thread, so the script can run several times at once
            // and must guard any state it shares.
            threads_.emplace_back([this, conn, index] { serve(conn, index); });
        }
    });
}

void ScriptedServer::serve(int conn, int index) {
    Exchange x;
    x.index = index;
    x.server_ = this;
    x.fd_ = conn;
    std::string got;
    char buf[4096];
    while (got.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::read(conn, buf, sizeof buf);
        // A connection that ends before its head is complete gets no script run and no entry in
        // heads_.
        if (n <= 0) return;
        got.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t end = got.find("\r\n\r\n") + 4;
    x.head = got.substr(0, end);
    // Whatever came after the blank line already belongs to the body; readBody counts it before
    // reading the socket.
    x.early_ = got.substr(end);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        heads_[index] = x.head;
    }
    // Runs without the lock, so a script that holds its connection does not block others.
    // Afterwards only the sending side is shut down: the client sees the end of the reply, while
    // the descriptor stays valid for the destructor.
    script_(x);
    ::shutdown(conn, SHUT_WR);
}

ScriptedServer::~ScriptedServer() {
    // Set first, so that hold() and readBody() leave their loops instead of waiting for the
    // client.
    stopping_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    // With the acceptor gone, no connection or thread can be added to the lists used below.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
        // The threads are taken out under the lock but joined without it, because serve() locks
        // the same mutex and a join under the lock could deadlock.
        threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
    // Closed after the joins, when no thread uses the descriptors any more; the shutdown above is
    // what woke their blocked calls.
    for (int fd : connections_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

std::string ScriptedServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> ScriptedServer::heads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [index, head] : heads_) out.push_back(head);
    return out;
}

// ---- full backlog ----

FullBacklogPort::FullBacklogPort() {
    listener_ = bindLoopback(port_);
    // A backlog of 0 holds one connection never accepted; the next one's SYN is dropped.
    if (listener_ < 0 || ::listen(listener_, 0) != 0) return;
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    // The kernel completes this connection without an accept, so it takes the one free place. A
    // later client then gets no answer and waits until its own connect timeout.
    [[maybe_unused]] int rc = ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
}

FullBacklogPort::~FullBacklogPort() {
    if (filler_ >= 0) ::close(filler_);
    if (listener_ >= 0) ::close(listener_);
}

RefusingPort::RefusingPort() {
    // The port is bound but never listens, so the kernel refuses connections to it. Keeping the
    // socket open stops another program from taking the port meanwhile.
    fd_ = bindLoopback(port_);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolmo::test
