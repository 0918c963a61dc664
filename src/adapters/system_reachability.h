#pragma once
// Reachability from the network interfaces of this machine, or fixed by the command line.
#include <string>

#include "core/platform/reachability.h"

struct ifaddrs;

namespace tolmo {

class SystemReachability : public Reachability {
public:
    enum class Mode { Auto, Online, Offline };

    explicit SystemReachability(Mode mode = Mode::Auto) : mode_(mode) {}
    // "online", "offline" or "auto"; any other text is "auto".
    explicit SystemReachability(const std::string& mode) : mode_(parseMode(mode)) {}

    // Online and Offline give a fixed answer (the stand-in platform runs on loopback). Auto asks
    // the interfaces on each call.
    NetworkReachability reachability() const override;

    static Mode parseMode(const std::string& text);
    // ViaLocalAreaNetwork when an interface that is up and running, and not loopback, has an IPv4
    // or IPv6 address; NotReachable otherwise.
    static NetworkReachability classify(const ifaddrs* interfaces);

private:
    Mode mode_;
};

}  // namespace tolmo
