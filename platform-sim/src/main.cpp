// platform-sim: the stand-in for the suite's web platform, on 127.0.0.1.
//   platform-sim --data DIR [--db FILE] [--port N] [--token T]... [--socket-buffer BYTES] [--quiet]
// The first line on standard output is "listening on 127.0.0.1:PORT". Exit status: 0 after
// SIGINT or SIGTERM, 2 for a data set that does not load, 3 when the port cannot be bound, 4 when
// the database cannot be opened (CLI11's own status for a bad command line).
#include "dataset.h"
#include "sim_server.h"
#include "store.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

constexpr const char* kDemoToken = "tolmo-demo-token";

int fail(int status, const std::string& message) {
    std::cerr << "platform-sim: " << message << std::endl;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Stand-in for the TOLMO web platform: serves a data set on 127.0.0.1"};
    std::string data;
    std::string db = ":memory:";
    int port = 0;
    std::vector<std::string> tokens;
    bool quiet = false;
    int socketBuffer = 0;
    app.add_option("--data", data, "The data set folder (for example platform-sim/data/demo)")->required();
    app.add_option("--db", db, "The SQLite file that keeps what was received (default: in memory)");
    app.add_option("--port", port, "The port on 127.0.0.1; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--token", tokens,
                   std::string("An accepted Authorization value; repeatable (none given: ") + kDemoToken + ")");
    app.add_option("--socket-buffer", socketBuffer,
                   "SO_RCVBUF and SO_SNDBUF of every connection, in bytes (the kernel doubles the value): small "
                   "ones let a client see a slow read or a stall of the fault switch as a slow link instead of "
                   "handing the kernel megabytes at once; 0 (the default) keeps the system's")
        ->check(CLI::Range(0, 64 << 20));
    app.add_flag("--quiet", quiet, "No line per request on standard output");
    CLI11_PARSE(app, argc, argv);
    if (tokens.empty()) tokens.push_back(kDemoToken);

    std::optional<tolmo::sim::Dataset> dataset;
    try {
        dataset = tolmo::sim::Dataset::load(data);
    } catch (const tolmo::sim::DatasetError& e) {
        return fail(2, "data set " + data + ": " + e.what());
    }
    std::optional<tolmo::sim::Store> store;
    try {
        store.emplace(db);
    } catch (const tolmo::sim::StoreError& e) {
        return fail(4, "database " + db + ": " + e.what());
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread,
    // the server's workers included, keeps them blocked. A client that goes away is no signal.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGINT, SIG_DFL);  // a shell starts background jobs with SIGINT ignored
    signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tolmo::sim::SimServer server(*dataset, *store, {tokens, quiet, socketBuffer});
    int bound = server.bind(port);
    if (bound < 0) {
        int why = errno;
        return fail(3, "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                           (why ? std::strerror(why) : "the port is in use or not available"));
    }
    std::cout << "listening on 127.0.0.1:" << bound << std::endl;

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.run();
    // The server ends only through the waiter; should it end otherwise, wake the waiter.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
