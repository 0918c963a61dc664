/*
 * Opens links by running one opener process per link and turning its exit status into a result.
 * start() checks the link, spawns the opener and stores its pid with the callback; reap(), run as
 * a frame hook, polls those pids without blocking and calls the callbacks. Refused links and
 * failed spawns go through report() instead, which posts to the scheduler. children_ has no lock,
 * so launches and frame hooks have to run on one thread.
 */
#include "adapters/desktop_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace tolmo {

// The first character must be a letter, which also keeps a link starting with "-" from reaching
// the opener as an option.
bool isOpenableLink(const std::string& link) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    if (link.empty() || !std::isalpha(static_cast<unsigned char>(link[0]))) return false;
    std::size_t i = 1;
    while (i < link.size() &&
           (std::isalnum(static_cast<unsigned char>(link[i])) || link[i] == '+' || link[i] == '-' || link[i] == '.'))
        ++i;
    // For "app+x:go" the scan stops at i = 5, on the colon; "app/x:go" stops at the slash and is
    // refused.
    if (i >= link.size() || link[i] != ':') return false;
    std::string scheme = link.substr(0, i);
    // Lowered first so that "FILE:" is refused like "file:".
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "file") return false;
    for (char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

DesktopLauncher::DesktopLauncher(Scheduler& scheduler, std::function<void()> quitFn, std::string opener)
    : scheduler_(scheduler), quitFn_(std::move(quitFn)), opener_(std::move(opener)) {
    hook_ = scheduler_.addFrameHook([this] { reap(); });
}

DesktopLauncher::~DesktopLauncher() {
    // The hook captures this, so it has to go before the members it uses.
    scheduler_.removeFrameHook(hook_);
    // Openers still running are left to finish on their own; reap those that already have.
    for (const Child& c : children_) {
        int status = 0;
        ::waitpid(c.pid, &status, WNOHANG);
    }
}

void DesktopLauncher::launchPackage(const std::string& packageId, Callback done) {
    (void)packageId;
    report(std::move(done), LaunchResult{false, "app not installed: no package launcher on this platform"});
}

void DesktopLauncher::launchLink(const std::string& link, Callback done) {
    start(link, std::move(done));
}

void DesktopLauncher::openUrl(const std::string& url) {
    start(url, nullptr);
}

void DesktopLauncher::quit() {
    if (quitFn_) quitFn_();
}

void DesktopLauncher::start(const std::string& link, Callback done) {
    if (!isOpenableLink(link)) {
        report(std::move(done), LaunchResult{false, "not a link that can be opened"});
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::string program = opener_;
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, hence strerror(rc)
    // below.
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        report(std::move(done), LaunchResult{false, "cannot start " + opener_ + ": " + std::strerror(rc)});
        return;
    }
    children_.push_back(Child{pid, std::move(done)});
}

void DesktopLauncher::reap() {
    for (std::size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t r = ::waitpid(children_[i].pid, &status, WNOHANG);
        // Still running, or the wait was interrupted: the child is asked again on the next frame.
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        LaunchResult result;
        if (r < 0) {
            result.message = "lost track of " + opener_;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            result.success = true;
        } else if (WIFEXITED(status)) {
            result.message = opener_ + " failed with exit status " + std::to_string(WEXITSTATUS(status));
        } else {
            result.message = opener_ + " ended by signal " + std::to_string(WTERMSIG(status));
        }
        // Taken out and erased before the call, because the callback may launch another link and
        // so grow children_. i stays put, as the next child has moved into this place.
        Callback done = std::move(children_[i].done);
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        if (done) done(result);
    }
}

void DesktopLauncher::report(Callback done, LaunchResult result) {
    if (!done) return;
    // Results always come back later, on the frame thread, never inside the call.
    scheduler_.post([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace tolmo
