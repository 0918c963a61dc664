#include "adapters/link_inbox.h"

#include <utility>

namespace tolmo {

LinkInbox::LinkInbox(Scheduler& scheduler, std::string launchLink)
    : scheduler_(scheduler), launchLink_(std::move(launchLink)) {}

// Posted deliveries that run after this hold only an expired pointer.
LinkInbox::~LinkInbox() = default;

void LinkInbox::onDeepLinkActivated(std::function<void(const std::string&)> handler) {
    state_->handler = std::move(handler);
    if (state_->waiting.empty() || !state_->handler) return;
    std::weak_ptr<State> weak = state_;
    scheduler_.post([weak] {
        auto state = weak.lock();
        if (!state) return;
        if (state->waiting.empty() || !state->handler) return;
        auto waiting = std::exchange(state->waiting, {});
        auto handler = state->handler;
        for (const auto& link : waiting) handler(link);
    });
}

void LinkInbox::deliver(const std::string& link) {
    std::weak_ptr<State> weak = state_;
    scheduler_.post([weak, link] {
        if (auto state = weak.lock()) arrive(state, link);
    });
}

void LinkInbox::arrive(const std::shared_ptr<State>& state, const std::string& link) {
    if (!state->handler) {
        state->waiting.push_back(link);
        return;
    }
    // Earlier links first; a copy of the handler, as it may subscribe another one.
    auto links = std::exchange(state->waiting, {});
    links.push_back(link);
    auto handler = state->handler;
    for (const auto& l : links) handler(l);
}

}  // namespace tolmo
