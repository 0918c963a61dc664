#pragma once
// The real platform-sim program, started for one test on port 0 with a temporary folder for its
// database and its output, and stopped when the test ends, failed or not.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace tolmo::sim::test {

using Json = nlohmann::ordered_json;

// The token the tests start the platform with.
inline const std::string kToken = "test-token-0123456789";

// A folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The demo data set copied into dir (media included), for tests that change a data set.
std::filesystem::path copyDemo(const std::filesystem::path& dir);
std::filesystem::path demoData();

struct Exit {
    int status = -1;  // exit status, or -1 when it did not end in time (then it is killed)
    std::string out;
    std::string err;
};

// Runs platform-sim with args and waits for it to end by itself.
Exit runToExit(const std::vector<std::string>& args, int timeoutMs = 10000);

class SimProcess {
public:
    // Adds --port 0 and, unless args name them, --data (the demo) and --db (a temporary file).
    explicit SimProcess(std::vector<std::string> args = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string db() const { return db_; }
    // A client that sends the given token (none when empty).
    httplib::Client client(const std::string& token = {}) const;
    // The output so far: the port line, then one line per request.
    std::string out() const;
    std::string err() const;
    // SIGTERM, then the exit status (-1 if it had to be killed); a test fails unless it is 0.
    int stop();

private:
    TempDir temp_;
    std::string db_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Standard Base64 with padding.
std::string base64(const std::string& bytes);

// GET with the token and the body read as JSON (discarded when it is not JSON).
Json getJson(const SimProcess& sim, const std::string& target, const std::string& token, int* status = nullptr);

}  // namespace tolmo::sim::test
