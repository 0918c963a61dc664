#pragma once
// The app launcher of a Linux desktop: it works by link. Links and URLs go to the desktop's URL
// handler, started with an argument vector (never a shell); its exit status is the result.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/app_launcher.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

class DesktopLauncher : public AppLauncher {
public:
    // `opener` is run as `opener <link>`, looked up on PATH when it holds no "/".
    DesktopLauncher(Scheduler& scheduler, std::function<void()> quitFn, std::string opener = "xdg-open");
    ~DesktopLauncher() override;
    DesktopLauncher(const DesktopLauncher&) = delete;
    DesktopLauncher& operator=(const DesktopLauncher&) = delete;

    // No package manager to ask on a desktop: always an error.
    void launchPackage(const std::string& packageId, Callback done) override;
    // Success when the opener exits with 0. The link never appears in a message (it may carry the
    // session). A link must begin with a scheme ("name:") other than "file".
    void launchLink(const std::string& link, Callback done) override;
    void openUrl(const std::string& url) override;
    void quit() override;

    // Openers started and not yet reaped.
    std::size_t running() const { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        Callback done;
    };
    void start(const std::string& link, Callback done);
    void reap();
    void report(Callback done, LaunchResult result);

    Scheduler& scheduler_;
    std::function<void()> quitFn_;
    std::string opener_;
    int hook_ = 0;
    std::vector<Child> children_;
};

// True when `link` begins with a URI scheme and is safe to hand to an opener.
bool isOpenableLink(const std::string& link);

}  // namespace tolmo
