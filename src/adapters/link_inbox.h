#pragma once
// Application links of a desktop run: the launch link given on the command line, and links that
// a second launch (or the driver) hands over while the app runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/links.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

class LinkInbox : public Links {
public:
    LinkInbox(Scheduler& scheduler, std::string launchLink);
    ~LinkInbox() override;
    LinkInbox(const LinkInbox&) = delete;
    LinkInbox& operator=(const LinkInbox&) = delete;

    std::string launchLink() const override { return launchLink_; }
    // Links delivered before anyone subscribed are handed over, in order, at the next tick.
    void onDeepLinkActivated(std::function<void(const std::string&)> handler) override;

    // Any thread: the link reaches the subscriber on the frame thread at the next tick.
    void deliver(const std::string& link);

private:
    struct State {
        std::function<void(const std::string&)> handler;
        std::vector<std::string> waiting;
    };
    static void arrive(const std::shared_ptr<State>& state, const std::string& link);

    Scheduler& scheduler_;
    const std::string launchLink_;
    const std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tolmo
