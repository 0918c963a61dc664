/*
 * Starts the platform-sim binary as a child process and observes it from outside, through its exit
 * status, its output files and HTTP. Two paths share the spawn and wait helpers: runToExit waits
 * for a program that should end by itself, while SimProcess keeps one running, polls its output
 * for the port line and ends it with SIGTERM. Both send the child's output to files in a temporary
 * folder, so it can be read repeatedly while the child runs.
 */
#include "sim_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace tolmo::sim::test {
namespace {

std::string readAll(const fs::path& file) {
    // A file that does not exist yet reads as empty. SimProcess needs this, because the child
    // creates its output files itself and the parent may look first.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    std::vector<char*> argv;
    std::string program = PLATFORM_SIM_BIN;
    argv.push_back(program.data());
    // argv points into these strings, so the copy is complete before the first pointer is taken
    // and must not grow afterwards.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Never outlive the test, even when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output that
        // the fork copied from the test process.
        _exit(127);
    }
    return pid;
}

// The exit status once it has ended, within timeoutMs; -1 otherwise.
int waitExit(pid_t pid, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // waitpid gives 0 while the child runs. Once it returns the pid the child is reaped, so
        // the pid must not be used again. Death by signal 11 becomes 139, which keeps a crash
        // distinct from the -1 of a timeout.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void kill9(pid_t pid) {
    kill(pid, SIGKILL);
    // Waiting without a limit is fine after SIGKILL, and it leaves no zombie.
    waitpid(pid, nullptr, 0);
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "platform-sim-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path demoData() {
    return PLATFORM_SIM_DEMO;
}

fs::path copyDemo(const fs::path& dir) {
    fs::path target = dir / "data";
    fs::copy(demoData(), target, fs::copy_options::recursive);
    return target;
}

Exit runToExit(const std::vector<std::string>& args, int timeoutMs) {
    TempDir temp;
    pid_t pid = spawn(args, temp.path() / "out", temp.path() / "err");
    Exit exit;
    exit.status = waitExit(pid, timeoutMs);
    // Killed before the files are read, so the output is final.
    if (exit.status < 0) kill9(pid);
    exit.out = readAll(temp.path() / "out");
    exit.err = readAll(temp.path() / "err");
    return exit;
}

SimProcess::SimProcess(std::vector<std::string> args) {
    auto named = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (!named("--data")) args.insert(args.end(), {"--data", demoData().string()});
    db_ = (temp_.path() / "received.db").string();
    if (!named("--db")) args.insert(args.end(), {"--db", db_});
    // Port 0 lets the system pick a free port, so simulators running side by side do not collide.
    args.insert(args.end(), {"--port", "0"});
    pid_ = spawn(args, temp_.path() / "out", temp_.path() / "err");

    static const std::regex kLine(R"(^listening on 127\.0\.0\.1:(\d+)\n)");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        std::smatch m;
        std::string text = out();
        if (std::regex_search(text, m, kLine)) {
            port_ = std::stoi(m[1]);
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Already reaped here, so stop() must not signal this pid.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // This does not throw: port_ stays 0 and started() tells the test. After a timeout pid_ is
    // still set, so the destructor ends the child.
    ADD_FAILURE() << "platform-sim did not start: " << err();
}

SimProcess::~SimProcess() {
    // Runs before temp_ is destroyed, so stop() can still read the error output.
    stop();
}

int SimProcess::stop() {
    // A second call, such as the destructor's after an explicit stop(), ends here without a
    // failure.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = waitExit(pid_, 10000);
    if (status < 0) kill9(pid_);
    pid_ = -1;
    // A stop is clean: a sanitizer's report, a crash or a hang shows here.
    if (status != 0) ADD_FAILURE() << "platform-sim ended with " << status << ": " << err();
    return status;
}

httplib::Client SimProcess::client(const std::string& token) const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    if (!token.empty()) c.set_default_headers({{"Authorization", token}});
    return c;
}

std::string SimProcess::out() const {
    return readAll(temp_.path() / "out");
}
std::string SimProcess::err() const {
    return readAll(temp_.path() / "err");
}

std::string base64(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The unsigned cast stops bytes above 127 from sign-extending over the other bits. One
        // byte "M" (0x4D) gives n = 0x4D0000, indexes 19 and 16, and so "TQ==".
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

Json getJson(const SimProcess& sim, const std::string& target, const std::string& token, int* status) {
    auto c = sim.client(token);
    auto res = c.Get(target);
    // No HTTP answer gives -1 and a null value, which differs from the discarded value for a body
    // that is not JSON.
    if (status) *status = res ? res->status : -1;
    if (!res) return Json(nullptr);
    return Json::parse(res->body, nullptr, false);
}

}  // namespace tolmo::sim::test
