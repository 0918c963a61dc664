/*
 * Returns the value the test set and counts each query; online means the local network.
 */
#include "fakes/fake_reachability.h"

namespace tolmo::test {

NetworkReachability FakeReachability::reachability() const {
    ++queries_;
    return value_;
}

void FakeReachability::setOnline(bool online) {
    value_ = online ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace tolmo::test
