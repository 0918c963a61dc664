/*
 * Keeps a single link handler, replaced by each subscription, and calls it directly when the test
 * delivers a link.
 */
#include "fakes/fake_links.h"

namespace tolmo::test {

void FakeLinks::onDeepLinkActivated(std::function<void(const std::string&)> handler) {
    handler_ = std::move(handler);
}

bool FakeLinks::deliver(const std::string& link) {
    if (!handler_) return false;
    // Called through a copy, so the handler may resubscribe while it runs.
    auto handler = handler_;
    handler(link);
    return true;
}

}  // namespace tolmo::test
