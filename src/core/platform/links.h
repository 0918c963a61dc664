#pragma once
// Application links: the link that launched the app and links delivered while it runs.
#include <functional>
#include <string>

namespace tolmo {

class Links {
public:
    virtual ~Links() = default;
    // Empty when the application was not launched through a link.
    virtual std::string launchLink() const = 0;
    // Subscribes to links delivered while the application runs (one subscriber).
    virtual void onDeepLinkActivated(std::function<void(const std::string&)> handler) = 0;
};

}  // namespace tolmo
