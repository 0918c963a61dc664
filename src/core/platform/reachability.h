/*
 * Tells which kind of network the device is on; a carrier network counts as reachable just like a
 * local one.
 */
#pragma once

namespace tolmo {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability reachability() const = 0;
    bool reachable() const { return reachability() != NetworkReachability::NotReachable; }
};

}  // namespace tolmo
