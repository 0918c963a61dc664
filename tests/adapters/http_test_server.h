#pragma once
// Servers on 127.0.0.1 for the tests of the curl adapter: a small cpp-httplib one with a few
// routes, and a raw one that keeps the request bytes exactly as sent.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tolmo::test {

// Routes: GET /hello (echoes ?n=), POST /echo, PUT /upload (201, keeps the body), GET /missing
// (404), GET /big (5000 bytes), GET /big-chunked (5000 bytes, no length announced), GET /slow (waits for the gate), GET
// /pause (answers after 100 ms), GET /hold (?n= names its own gate), GET /to-hello and GET /to-file (redirects).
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

    // /hold?n=NAME answers "held NAME" once the gate of that name (or the common one) opens.
    void openGate(const std::string& name);
    // The names of the /hold requests that arrived, in order.
    std::vector<std::string> held() const;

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
    std::vector<std::string> held_;
    std::map<std::string, bool> named_;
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

// Runs a script for each connection, on a thread of its own, with the request head read. Its
// receive buffer can be capped, so that a client sees a slow reader as it would on a slow link.
class ScriptedServer {
public:
    class Exchange {
    public:
        int index = 0;     // 0 for the first connection, 1 for the next...
        std::string head;  // the request head, up to its blank line
        // The value of a header of the request, or empty.
        std::string header(std::string_view name) const;
        bool send(std::string_view bytes);
        // Reads the request body up to `length` bytes, `chunk` at a time with `pause` ms between;
        // false when the client went away first.
        bool readBody(std::uint64_t length, std::size_t chunk, int pauseMs);
        // Reads nothing more and waits until the client closes or the server stops.
        void hold();

    private:
        friend class ScriptedServer;
        ScriptedServer* server_ = nullptr;
        int fd_ = -1;
        std::string early_;  // body bytes that came with the head
    };
    using Script = std::function<void(Exchange&)>;

    explicit ScriptedServer(Script script, int receiveBuffer = 0);
    ~ScriptedServer();
    std::string url(const std::string& path = "/scripted") const;
    // Request heads in the order their connections came.
    std::vector<std::string> heads() const;
    // Body bytes the scripts have read, over all connections.
    std::uint64_t bodyRead() const { return bodyRead_; }

private:
    void serve(int conn, int index);

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> bodyRead_{0};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::vector<int> connections_;
    std::map<int, std::string> heads_;
};

// A listening port on 127.0.0.1 whose accept queue is full: a connection to it is never made.
class FullBacklogPort {
public:
    FullBacklogPort();
    ~FullBacklogPort();
    int port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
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
