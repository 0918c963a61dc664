#pragma once
// Servers on 127.0.0.1 for the tests of the curl adapter: a small cpp-httplib one with a few
// routes, and a raw one that keeps the request bytes exactly as sent.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tolmo::test {

// Routes: GET /hello (echoes ?n=), POST /echo, PUT /upload (201, keeps the body), GET /missing
// (404), GET /big (5000 bytes), GET /slow (waits for the gate), GET /pause (answers after 100 ms),
// GET /to-hello and GET /to-file (redirects).
class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // /slow waits until the gate opens (at most 20 s, so a broken test still ends).
    void openGate();
    bool slowEntered() const { return slowEntered_; }
    bool slowFinished() const { return slowFinished_; }

    // The last body PUT to /upload and its Content-Length header.
    std::string uploaded() const;
    std::string uploadedLength() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable gateChanged_;
    bool gateOpen_ = false;
    std::atomic<bool> slowEntered_{false};
    std::atomic<bool> slowFinished_{false};
    std::string uploaded_;
    std::string uploadedLength_;
};

// Accepts one connection, keeps everything up to the end of the request head, answers 200 "ok".
class RawRequestServer {
public:
    RawRequestServer();
    ~RawRequestServer();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }
    // The request head as sent, once it has arrived; empty before.
    std::string request() const;

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string request_;
};

// Answers every connection with the same bytes, written as they are (a reply cut short, a
// length that lies), then closes it.
class CannedReplyServer {
public:
    explicit CannedReplyServer(std::string reply);
    ~CannedReplyServer();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/canned"; }

private:
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, for the object's life.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace tolmo::test
