#pragma once
// Starts other apps: by package id where the platform can, otherwise by link. The result comes
// back later through the callback, on the frame thread.
#include <functional>
#include <string>

namespace tolmo {

struct LaunchResult {
    bool success = false;
    std::string message;
};

class AppLauncher {
public:
    virtual ~AppLauncher() = default;
    using Callback = std::function<void(const LaunchResult&)>;
    virtual void launchPackage(const std::string& packageId, Callback done) = 0;
    virtual void launchLink(const std::string& link, Callback done) = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
};

}  // namespace tolmo
