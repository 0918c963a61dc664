#pragma once
// Records every launch; the test completes each one with success or an error.
#include <cstddef>
#include <string>
#include <vector>

#include "core/platform/app_launcher.h"

namespace tolmo::test {

class FakeAppLauncher : public AppLauncher {
public:
    struct Launch {
        enum class Kind { Package, Link } kind;
        std::string target;  // package id or link
        Callback done;
        bool completed = false;
    };

    void launchPackage(const std::string& packageId, Callback done) override;
    void launchLink(const std::string& link, Callback done) override;
    void openUrl(const std::string& url) override { urls_.push_back(url); }
    void quit() override { ++quits_; }

    const std::vector<Launch>& launches() const { return launches_; }
    const std::vector<std::string>& urls() const { return urls_; }
    int quits() const { return quits_; }

    // Complete launch number `index` (from 0); false when there is none or it was completed.
    bool succeed(std::size_t index);
    bool fail(std::size_t index, const std::string& message);
    // The oldest launch not yet completed.
    bool succeedNext();
    bool failNext(const std::string& message);

private:
    bool complete(std::size_t index, LaunchResult result);
    std::size_t nextOpen() const;

    std::vector<Launch> launches_;
    std::vector<std::string> urls_;
    int quits_ = 0;
};

}  // namespace tolmo::test
