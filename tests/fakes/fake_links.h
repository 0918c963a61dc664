#pragma once
#include <functional>
#include <string>

#include "core/platform/links.h"

namespace tolmo::test {

// Links without an operating system: the test sets the launch link and delivers links itself.
class FakeLinks : public Links {
public:
    explicit FakeLinks(std::string launchLink = {}) : launch_(std::move(launchLink)) {}

    std::string launchLink() const override { return launch_; }
    void onDeepLinkActivated(std::function<void(const std::string&)> handler) override;

    void setLaunchLink(std::string link) { launch_ = std::move(link); }
    // Calls the subscriber at once; false when nobody subscribed.
    bool deliver(const std::string& link);
    bool subscribed() const { return static_cast<bool>(handler_); }

private:
    std::string launch_;
    std::function<void(const std::string&)> handler_;
};

}  // namespace tolmo::test
