/*
 * Starts a program with its standard output on a pipe and measures it from outside. One loop reads
 * the pipe until it ends or the time limit passes, noting when each marker's line is first
 * complete; then the child is reaped for its exit status and peak memory. The times share one
 * starting point, taken just before the spawn, and a time still negative means that its event was
 * not seen.
 */
#include "support/timed_launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>

extern char** environ;

namespace tolmo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> environment(const std::vector<std::pair<std::string, std::string>>& extra) {
    // The map keeps one value per name, so an extra variable replaces the inherited one instead of
    // standing beside it.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Split at the first equals sign, since a value may hold more of them: "A=b=c" becomes A
        // with "b=c".
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : extra) vars[key] = value;
    std::vector<std::string> out;
    for (const auto& [key, value] : vars) out.push_back(key + "=" + value);
    return out;
}

// The pointers lead into the strings of texts, which must outlive them and stay unchanged. The
// closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Whether `text` holds a line that begins with `marker`.
bool hasLine(const std::string& text, const std::string& marker) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // A line counts once its newline has come. A marker split over two reads is therefore
        // found after the later one, as the whole text is searched again.
        if (end == std::string::npos) return false;
        if (text.compare(at, marker.size(), marker) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

LaunchTiming timeLaunch(const Launch& launch) {
    LaunchTiming out;
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 puts on
    // its standard output does not inherit the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        out.error = std::string("pipe: ") + std::strerror(errno);
        return out;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, launch.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Copies, because posix_spawn takes pointers to non-const characters while launch is const.
    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = environment(launch.env);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    const auto start = Clock::now();
    pid_t pid = 0;
    // The first argument is used as a path, with no search through PATH, and argv must not be
    // empty.
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // This process's write end is closed next. While it stayed open, the read below would never
    // see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawn returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        ::close(fds[0]);
        out.error = "cannot start " + launch.argv[0] + ": " + std::strerror(rc);
        return out;
    }

    // Its standard output until the end, the marker's line timed on the way.
    std::string text;
    char buffer[4096];
    bool killed = false;
    for (;;) {
        const double left = launch.limitSeconds - since(start);
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // The conversion cuts fractions off, so one is added: with 0.4 ms left the wait is 1 ms
        // rather than 0, which would spin. A wait that runs out leads back to the limit check
        // above.
        const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the output, when no process holds the write end any more.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The time is taken only while it is still negative, so later lines with the same marker
        // do not move it.
        if (out.toLineSeconds < 0 && hasLine(text, launch.marker)) out.toLineSeconds = since(start);
        if (!launch.quitMarker.empty() && out.toQuitLineSeconds < 0 && hasLine(text, launch.quitMarker))
            out.toQuitLineSeconds = since(start);
    }
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage would add up all children waited
    // for. It also reaps a child that was just killed.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    out.toExitSeconds = since(start);
    out.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    // A program ended by a signal gets 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    out.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The first matching cause is reported. The kill comes first because it also brings a non-zero
    // status and often a missing marker, which would hide the real reason.
    if (killed)
        out.error = launch.argv[0] + " still running after " + std::to_string(launch.limitSeconds) + " s";
    else if (out.toLineSeconds < 0)
        out.error = launch.argv[0] + " never printed \"" + launch.marker + "\"";
    else if (!launch.quitMarker.empty() && out.toQuitLineSeconds < 0)
        out.error = launch.argv[0] + " never printed \"" + launch.quitMarker + "\"";
    else if (out.exitStatus != 0)
        out.error = launch.argv[0] + " exited with " + std::to_string(out.exitStatus);
    return out;
}

}  // namespace tolmo::bench
