/*
 * Answers from the fixed mode when there is one, and otherwise walks the system's interface list
 * afresh. It looks at interface state only and sends nothing, so a positive answer does not prove
 * that a server responds.
 */
#include "adapters/system_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tolmo {

SystemReachability::Mode SystemReachability::parseMode(const std::string& text) {
    if (text == "online") return Mode::Online;
    if (text == "offline") return Mode::Offline;
    return Mode::Auto;
}

NetworkReachability SystemReachability::classify(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // getifaddrs lists interfaces without an address with a null ifa_addr.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
            return NetworkReachability::ViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability SystemReachability::reachability() const {
    switch (mode_) {
        case Mode::Online:
            return NetworkReachability::ViaLocalAreaNetwork;
        case Mode::Offline:
            return NetworkReachability::NotReachable;
        case Mode::Auto:
            break;
    }
    ifaddrs* list = nullptr;
    // A list that cannot be had counts as no network.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    const NetworkReachability r = classify(list);
    // The list is the caller's to free; the result holds no pointer into it.
    freeifaddrs(list);
    return r;
}

}  // namespace tolmo
